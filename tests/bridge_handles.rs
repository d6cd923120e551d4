//! The bridge never drops the handles of the item's token trees: the compiler frees them when the
//! macro call returns. Many derives in one crate, whose impls clone the item's groups, must all
//! expand and wipe as if every handle had been dropped.

mod support;

use std::fmt::Write;
use std::fs;
use std::path::PathBuf;

const ITEMS: usize = 400;

fn source() -> String {
    let mut source = String::from("use nullwipe::Nullwipe;\nuse nullwipe_derive::Nullwipe;\n\n");
    for i in 0..ITEMS {
        // Groups in the generics, the where clause and the fields, which come back as clones.
        writeln!(
            source,
            "#[derive(Nullwipe)]\n\
             struct S{i}<T: Into<(u8, [u16; 2])>, const N: usize>\n\
             where\n    [T; N]: Sized,\n\
             {{\n    a: [u8; N],\n    b: (u8, [u16; 2]),\n    c: T,\n}}\n"
        )
        .unwrap();
    }
    source.push_str("fn main() {\n");
    for i in 0..ITEMS {
        writeln!(
            source,
            "    let mut v = S{i}::<(u8, [u16; 2]), 2> {{ a: [{}; 2], b: (1, [2, 3]), c: (4, [5, 6]) }};\n\
             \x20   v.nullwipe();\n\
             \x20   assert!(v.a == [0; 2] && v.b == (0, [0, 0]) && v.c == (0, [0, 0]), \"S{i}\");",
            i % 250 + 1
        )
        .unwrap();
    }
    source.push_str("    println!(\"ok\");\n}\n");
    source
}

#[test]
fn many_derives_expand_and_wipe_with_handles_left_to_the_compiler() {
    let dir = PathBuf::from(env!("CARGO_TARGET_TMPDIR")).join("bridge_handles");
    fs::create_dir_all(&dir).expect("create scratch directory");
    let path = dir.join("many_items.rs");
    fs::write(&path, source()).expect("write generated source");
    assert_eq!(
        support::run_pass(path.to_str().expect("UTF-8 path")),
        "ok\n"
    );
}
