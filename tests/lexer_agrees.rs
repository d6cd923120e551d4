//! The core's lexer must give exactly the tokens that rustc's own lexer gives
//! a procedural macro: same identifiers, punctuation spacing, literal texts,
//! groups and doc-comment attributes. Each fixture is lexed by both through
//! the `__probe_lex!` test probe, which fails the build on the first
//! difference. Texts that rustc refuses must be refused by the core too.
#![cfg(feature = "test-probe")]

mod support;

use std::fs;
use std::path::{Path, PathBuf};

use support::{compile_source, lex_probe_source, repo_root};

const FIXTURES: &[&str] = &[
    "punctuation.txt",
    "identifiers.txt",
    "numbers.txt",
    "strings.txt",
    "doc_comments.txt",
    "comments_whitespace.txt",
    "crlf.txt",
    "bom.txt",
    "groups.txt",
    "bounds.txt",
];

fn fixture(name: &str) -> PathBuf {
    repo_root().join("tests/fixtures/lexer").join(name)
}

#[test]
fn fixtures_lex_as_rustc_lexes_them() {
    let paths: Vec<PathBuf> = FIXTURES.iter().map(|name| fixture(name)).collect();
    for path in &paths {
        assert!(path.is_file(), "missing fixture {}", path.display());
    }
    let compiled = compile_source("lexer-agrees", &lex_probe_source(&paths));
    assert!(
        compiled.success(),
        "rustc and the core lex differently:\n{}",
        compiled.stderr()
    );
}

/// Texts that rustc's lexer reports an error for while still handing back
/// tokens, with rustc's message; the core must refuse them with the same
/// message. (Texts that rustc cannot turn into tokens at all, such as an
/// unclosed delimiter, never reach the core through the probe; the C++ tests
/// cover them.)
const REFUSED: &[(&str, &str)] = &[
    (r#""\q""#, "unknown character escape: `q`"),
    (r#""\x80""#, "out of range hex escape"),
    (r#"'\u{110000}'"#, "invalid unicode character escape"),
    (r#""\u{D800}""#, "invalid unicode character escape"),
    (r#""\u{}""#, "empty unicode escape"),
    (r#""\u{1234567}""#, "overlong unicode escape"),
    (r#"b'\u{41}'"#, "unicode escape in byte string"),
    (
        r#"c"\0""#,
        "null characters in C string literals are not supported",
    ),
    ("b\"\u{e9}\"", "non-ASCII character in byte string literal"),
    ("'ab'", "character literal may only contain one codepoint"),
    ("''", "empty character literal"),
    ("'\t'", "character constant must be escaped: `\\t`"),
    (
        "\"a\rb\"",
        "bare CR not allowed in string, use `\\r` instead",
    ),
    (r#""a"_"#, "underscore literal suffix is not allowed"),
    ("r#self", "`self` cannot be a raw identifier"),
    ("'r#_", "`_` cannot be a raw lifetime"),
    (
        "'r#ab'x'",
        "character literal may only contain one codepoint",
    ),
    ("'1a", "lifetimes cannot start with a number"),
    (r#"foo"x""#, "prefix `foo` is unknown"),
    ("k#x", "prefix `k` is unknown"),
    ("1e", "expected at least one digit in exponent"),
    ("0x", "no valid digits found for number"),
    ("0b102", "invalid digit for a base 2 literal"),
    ("0x1.0", "hexadecimal float literal is not supported"),
    ("a \u{20ac} b", "unknown start of token: \\u{20ac}"),
    ("a \u{a0} b", "unknown start of token: \\u{a0}"),
];

#[test]
fn texts_rustc_refuses_are_refused() {
    let dir = Path::new(env!("CARGO_TARGET_TMPDIR"))
        .join(format!("nullwipe-lexer-refused-{}", std::process::id()));
    let _ = fs::remove_dir_all(&dir);
    fs::create_dir_all(&dir).expect("create scratch directory");
    let failures: Vec<String> = std::thread::scope(|scope| {
        let runs: Vec<_> = REFUSED
            .iter()
            .enumerate()
            .map(|(index, &(text, message))| {
                let path = dir.join(format!("{index}.txt"));
                scope.spawn(move || {
                    fs::write(&path, text).expect("write text");
                    let compiled = compile_source(
                        &format!("lexer-refused-{index}"),
                        &lex_probe_source(&[path]),
                    );
                    let stderr = compiled.stderr();
                    let rustc_refused = stderr
                        .lines()
                        .any(|line| line.starts_with("error") && line.ends_with(message));
                    let core_refused = stderr.contains(&format!(": {message}"))
                        && stderr.contains("lex error at byte");
                    if compiled.success() || !rustc_refused || !core_refused {
                        Some(format!("{text:?} (expected {message:?}):\n{stderr}"))
                    } else {
                        None
                    }
                })
            })
            .collect();
        runs.into_iter()
            .filter_map(|run| run.join().expect("probe thread"))
            .collect()
    });
    let _ = fs::remove_dir_all(&dir);
    assert!(failures.is_empty(), "{}", failures.join("\n"));
}
