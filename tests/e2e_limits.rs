//! Inputs at the limits, through rustc: nesting as deep as rustc itself takes, a 1 MiB string in a
//! `bound` and an item of 10,000 fields all expand or fail with a message, never a crash of the
//! compiler, and expansion time grows linearly with the number of fields.
//!
//! The sources are generated: a template from tests/fixtures/e2e/limits with its `@...@` holes
//! filled in, written to the scratch directory.

mod support;

use std::fs;
use std::path::PathBuf;
use std::process::Output;
use std::time::{Duration, Instant};

fn nested(open: &str, inner: &str, close: &str, levels: usize) -> String {
    format!("{}{inner}{}", open.repeat(levels), close.repeat(levels))
}

/// deep.rs with its field type, variant type and array length each `levels` parentheses deep.
fn deep(levels: usize) -> PathBuf {
    generate(
        "deep.rs",
        &[
            ("TYPE", nested("(", "u8", ")", levels)),
            ("PARAM", nested("(", "T", ")", levels)),
            ("LENGTH", nested("(", "3", ")", levels)),
        ],
    )
}

/// Fills the holes of a fixture template and writes the result to a scratch file.
fn generate(template: &str, holes: &[(&str, String)]) -> PathBuf {
    let path = support::repo_root()
        .join("tests/fixtures/e2e/limits")
        .join(template);
    let mut source = fs::read_to_string(&path).expect("read template");
    for (name, value) in holes {
        let hole = format!("@{name}@");
        assert!(source.contains(&hole), "{template} has no hole {hole}");
        source = source.replace(&hole, value);
    }
    let dir = PathBuf::from(env!("CARGO_TARGET_TMPDIR")).join("e2e_limits");
    fs::create_dir_all(&dir).expect("create scratch directory");
    let label: String = holes
        .iter()
        .map(|(_, v)| v.len().to_string())
        .collect::<Vec<_>>()
        .join("_");
    let out = dir.join(format!("{}-{label}.rs", template.trim_end_matches(".rs")));
    fs::write(&out, source).expect("write generated source");
    out
}

fn compile_lib(source: &PathBuf, env: &[(&str, &str)]) -> Output {
    support::rustc_with_dependencies()
        .envs(env.iter().copied())
        .args(["--crate-type", "lib"])
        .arg(source)
        .arg("--out-dir")
        .arg(source.with_extension("out"))
        .output()
        .expect("run rustc")
}

/// rustc ended by itself (no signal), rejected the item, and printed the derive's message.
fn assert_fails_with_message(output: &Output, message: &str) {
    let stderr = String::from_utf8_lossy(&output.stderr);
    assert_eq!(
        output.status.code(),
        Some(1),
        "rustc did not end normally:\n{stderr}"
    );
    assert!(
        stderr.contains("proc-macro derive panicked"),
        "no derive failure:\n{stderr}"
    );
    assert!(
        stderr.contains(message),
        "message {message:?} missing:\n{stderr}"
    );
}

#[test]
fn thousand_levels_of_parentheses_in_types_and_array_lengths_expand() {
    let source = deep(1000);
    assert_eq!(support::run_pass(source.to_str().unwrap()), "wiped\n");
}

#[test]
fn deeper_nesting_expands_when_rustc_has_the_stack_for_it() {
    // rustc on its default stack overflows by itself at about 1,200 levels; with 256 MiB it takes
    // 5,000, and so must the derives, whose limit is the stack they find, not a fixed depth.
    let source = deep(5000);
    let output = compile_lib(&source, &[("RUST_MIN_STACK", "268435456")]);
    assert!(
        output.status.success(),
        "{}",
        String::from_utf8_lossy(&output.stderr)
    );
}

#[test]
fn one_mebibyte_bound_string_expands() {
    // One predicate, then a comment that fills the literal to 1 MiB.
    let filler = "x".repeat(1 << 20);
    let source = generate(
        "bound.rs",
        &[("BOUND", format!("T: Nullwipe /* {filler} */"))],
    );
    assert_eq!(support::run_pass(source.to_str().unwrap()), "wiped\n");
}

#[test]
fn one_mebibyte_bound_string_that_does_not_parse_fails_with_a_message() {
    let source = generate("bound.rs", &[("BOUND", "x".repeat(1 << 20))]);
    let output = compile_lib(&source, &[]);
    assert_fails_with_message(&output, "error parsing bounds");
}

fn fields(n: usize) -> String {
    (0..n).map(|i| format!("    f{i}: u8,\n")).collect()
}

#[test]
fn ten_thousand_fields_expand() {
    let source = generate("fields.rs", &[("FIELDS", fields(10_000))]);
    assert_eq!(support::run_pass(source.to_str().unwrap()), "wiped\n");
}

/// Time of expansion alone: rustc stops after printing the expanded crate (the unstable printer, as
/// the harness's `expand` uses it).
fn expansion_time(n: usize) -> Duration {
    let source = generate("fields.rs", &[("FIELDS", fields(n))]);
    (0..3)
        .map(|_| {
            let start = Instant::now();
            let output = support::rustc_with_dependencies()
                .env("RUSTC_BOOTSTRAP", "1")
                .args(["--crate-type", "lib", "-Zunpretty=expanded"])
                .arg(&source)
                .output()
                .expect("run rustc");
            assert!(
                output.status.success(),
                "{}",
                String::from_utf8_lossy(&output.stderr)
            );
            start.elapsed()
        })
        .min()
        .unwrap()
}

#[test]
fn expansion_time_grows_linearly_with_the_number_of_fields() {
    let small = expansion_time(2_000);
    let large = expansion_time(20_000);
    // Linear growth gives at most 10 (less with rustc's fixed start-up cost); a quadratic path, 100.
    let ratio = large.as_secs_f64() / small.as_secs_f64();
    assert!(
        ratio < 25.0,
        "2,000 fields: {small:?}, 20,000 fields: {large:?}"
    );
}
