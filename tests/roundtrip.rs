//! Items sent through the core and rebuilt by the bridge must compile and
//! behave exactly as written, and keep their source locations.
#![cfg(feature = "test-probe")]

mod support;

use support::compile_source;

/// Covers the token shapes that the bridge must carry: joint punctuation
/// (`::`, `=>`, `->`, `'a`), raw identifiers, every literal form, and the
/// invisible group of a `macro_rules!` fragment. Each value is checked
/// against the same literal written outside the probe.
const ITEMS: &str = r####"
use nullwipe_derive::__probe_roundtrip;

#[__probe_roundtrip MODE]
pub struct Holder<'a, T: ?Sized + 'a> {
    pub r#type: &'a T,
}

#[__probe_roundtrip MODE]
fn r#match<'a>(holder: &Holder<'a, str>) -> usize {
    let r#fn = holder.r#type.len();
    r#fn
}

#[__probe_roundtrip MODE]
fn arms(x: Option<i32>) -> i32 {
    match x {
        Some(v) if v >= 0 => v << 1,
        Some(_) => -1,
        None => ::core::primitive::i32::MAX - std::i32::MAX,
    }
}

#[__probe_roundtrip MODE]
fn numbers() -> (u8, i64, u32, u16, i32, f64, f64, f32, f64, u128, usize) {
    (7u8, 0xFF_i64, 0o17, 0b1010_1010u16, 1_000, 1.5, 2.5e3f64, 1f32, 1e-3, 340282366920938463463374607431768211455, 0usize)
}

#[__probe_roundtrip MODE]
fn texts() -> (char, char, char, u8, u8, &'static str, &'static str, &'static str, &'static [u8], &'static [u8; 3], &'static [u8], bool) {
    ('x', '\'', '\u{1F600}', b'a', b'\n', "tab\t\"q\" é \
        joined", r"raw\n", r#"hash "raw""#, b"by\x7ftes", br"a\b", br#"x"y"#, true)
}

#[__probe_roundtrip MODE]
fn c_strings() -> (&'static ::core::ffi::CStr, &'static ::core::ffi::CStr) {
    (c"c\tstr", cr"raw c")
}

macro_rules! with_type {
    ($t:ty) => {
        #[__probe_roundtrip MODE]
        fn call(f: $t) -> u8 {
            f()
        }
    };
}

with_type!(fn() -> u8);

fn nine() -> u8 {
    9
}

FRAGMENTS

fn main() {
    let holder = Holder { r#type: "four" };
    assert_eq!(r#match(&holder), 4);
    assert_eq!((arms(Some(3)), arms(Some(-3)), arms(None)), (6, -1, 0));
    assert_eq!(
        numbers(),
        (7u8, 0xFF_i64, 0o17, 0b1010_1010u16, 1_000, 1.5, 2.5e3f64, 1f32, 1e-3, 340282366920938463463374607431768211455, 0usize)
    );
    assert_eq!(
        texts(),
        ('x', '\'', '\u{1F600}', b'a', b'\n', "tab\t\"q\" é joined", r"raw\n", r#"hash "raw""#,
         &b"by\x7ftes"[..], br"a\b", &br#"x"y"#[..], true)
    );
    assert_eq!(c_strings(), (c"c\tstr", cr"raw c"));
    assert_eq!(call(nine), 9);
    FRAGMENT_CHECKS
    println!("ok");
}
"####;

const MODES: [(&str, &str); 2] = [("rebuilt", ""), ("cloned", "(clone)")];

/// Invisible groups whose loss changes how the item parses or what it
/// computes. rustc keeps the meaning of such a group only when it gets back
/// the original tree: one that a plug-in builds anew is flattened when rustc
/// reparses the output (`$e * 2` with `$e = 1 + 2` gives 5). So these run in
/// the cloned mode only, and prove that unchanged trees come back as clones.
const FRAGMENTS: &str = "
macro_rules! with_fragments {
    ($t:ty, $e:expr) => {
        #[__probe_roundtrip(clone)]
        fn call_dyn(f: &$t) -> u8 {
            f()
        }

        #[__probe_roundtrip(clone)]
        fn doubled() -> i32 {
            $e * 2
        }
    };
}

with_fragments!(dyn Send + Fn() -> u8, 1 + 2);
";
const FRAGMENT_CHECKS: &str = "assert_eq!(call_dyn(&|| 9), 9);
    assert_eq!(doubled(), 6);";

fn source(mode: &str, template: &str) -> String {
    let (fragments, checks) = if mode.is_empty() {
        ("", "")
    } else {
        (FRAGMENTS, FRAGMENT_CHECKS)
    };
    template
        .replace("FRAGMENTS", fragments)
        .replace("FRAGMENT_CHECKS", checks)
        .replace("MODE", mode)
}

#[test]
fn items_compile_and_run_unchanged() {
    for (name, mode) in MODES {
        let compiled = compile_source(&format!("roundtrip-{name}"), &source(mode, ITEMS));
        assert_eq!(compiled.run(), "ok\n", "mode {name}");
    }
}

#[test]
fn type_error_is_reported_at_its_source_location() {
    const TYPE_ERROR: &str = "use nullwipe_derive::__probe_roundtrip;

#[__probe_roundtrip MODE]
fn answer() -> u32 {
    let x: u32 = \"not a number\";
    x
}

fn main() {
    answer();
}
";
    for (name, mode) in MODES {
        let compiled = compile_source(&format!("type-error-{name}"), &source(mode, TYPE_ERROR));
        let stderr = compiled.stderr();
        assert!(
            !compiled.success(),
            "mode {name}: the type error went unnoticed"
        );
        assert!(stderr.contains("error[E0308]"), "mode {name}:\n{stderr}");
        assert!(
            stderr.contains("src.rs:5:18"),
            "mode {name}: error not at the string literal:\n{stderr}"
        );
    }
}
