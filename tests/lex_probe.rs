//! Our lexer must give the tokens that rustc gives for the same text: each
//! fixture is lexed by both inside rustc, through the `__probe_lex!` probe,
//! which fails the compile with the first difference.
#![cfg(feature = "test-probe")]

mod support;

use std::fs;
use std::path::{Path, PathBuf};

const FIXTURES: &[(&str, &str)] = &[
    (
        "identifiers",
        "struct r#type r#fn _ __x _0 ünïcödé self Self crate super r#async async dyn union",
    ),
    (
        "punctuation",
        ":: => -> <- <= >= == != && || += -= *= /= %= ^= &= |= <<= >>= << >> .. ... ..= # $ ? ~ @ ! ; , . : = < > + - * / % ^ & |
         a::<b>::c x=>y &&&x ||| a>>=b a<-b",
    ),
    ("lifetimes", "'a 'static '_ <'a, 'b: 'a> &'a mut T 'label: loop { break 'label; }"),
    (
        "numbers",
        "0 1_000 1u8 0x1F_u64 0o17 0b1010i32 1.0 1e10 1.5e-3f32 2.5E+3 1f64 1. 1..2 1.0.max() x.0.1 0xABCDEF 1_f32 12e0_f64 0b1f32",
    ),
    (
        "characters",
        r"'a' '\n' '\'' '\\' '\u{1F600}' '\x7f' 'é' b'a' b'\n' b'\'' b'\x00'",
    ),
    (
        "strings",
        r###""" "plain" "tab\t\"quoted\"" "line
break" "joined \
        here" r"raw\n" r#"hash "raw""# r##"two"#hashes"## b"bytes\x00" br"raw bytes" br#"x"y"# c"c string" cr"raw c" cr#"x"# "suffix"sfx 'c'sfx"###,
    ),
    (
        "comments",
        "a // line comment\n b /* block /* nested */ still */ c\n/// outer doc\nfn f() {}\n//! inner doc\n/** block doc */ x /*! inner block */ y\n//// not doc\n/*** not doc */ z /**/ w",
    ),
    ("groups", "( [ { } ] ) ((())) [{}()] {[(a, b), c]; d}"),
];

#[test]
fn our_lexer_agrees_with_rustc() {
    let dir = Path::new(env!("CARGO_TARGET_TMPDIR")).join("lex-probe");
    fs::create_dir_all(&dir).expect("fixture directory");
    let paths: Vec<PathBuf> = FIXTURES
        .iter()
        .map(|(name, text)| {
            let path = dir.join(format!("{name}.txt"));
            fs::write(&path, text).expect("write fixture");
            path
        })
        .collect();
    let source = support::lex_probe_source(&paths);
    let compiled = support::compile_source("lex-probe", &source);
    assert!(compiled.success(), "{}", compiled.stderr());
}
