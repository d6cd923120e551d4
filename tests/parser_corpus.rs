//! Every item of the corpus under `tests/fixtures/corpus/` goes through the core's parser, printer
//! and parser again (the `__ProbeReparse` derive); rustc must then compile each fixture with no
//! error, so an item the parser rejects, prints wrongly or reparses differently fails here.
#![cfg(feature = "test-probe")]

mod support;

use std::fs;

fn fixtures() -> Vec<(String, String)> {
    let dir = support::repo_root().join("tests/fixtures/corpus");
    let mut files: Vec<_> = fs::read_dir(&dir)
        .expect("read corpus directory")
        .flatten()
        .map(|entry| entry.path())
        .filter(|path| path.extension().is_some_and(|ext| ext == "rs"))
        .collect();
    files.sort();
    files
        .into_iter()
        .map(|path| {
            let name = path.file_stem().unwrap().to_string_lossy().into_owned();
            (name, fs::read_to_string(&path).expect("read fixture"))
        })
        .collect()
}

#[test]
fn corpus_items_reparse_identically() {
    let fixtures = fixtures();
    assert!(fixtures.len() >= 5, "corpus fixtures missing");
    let derives: usize = fixtures
        .iter()
        .map(|(_, source)| source.matches("__ProbeReparse)]").count())
        .sum();
    // Macro-built fixtures expand to more items than the text names.
    assert!(derives >= 300, "only {derives} derives in the corpus");
    let mut failures = Vec::new();
    for (name, source) in &fixtures {
        let compiled = support::compile_source(&format!("corpus-{name}"), source);
        if !compiled.success() {
            failures.push(format!("{name}.rs:\n{}", compiled.stderr()));
        }
    }
    assert!(failures.is_empty(), "{}", failures.join("\n"));
}
