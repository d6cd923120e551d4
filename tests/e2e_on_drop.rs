//! `#[derive(NullwipeOnDrop)]` through rustc: what compiles, what dropping wipes, what is refused.

mod support;

#[test]
fn structs_wipe_exactly_their_unskipped_fields() {
    support::run_pass("tests/fixtures/e2e/on_drop/structs.rs");
}

#[test]
fn enums_wipe_the_fields_of_unskipped_variants() {
    support::run_pass("tests/fixtures/e2e/on_drop/enums.rs");
}

#[test]
fn generic_items_keep_their_generics() {
    support::run_pass("tests/fixtures/e2e/on_drop/generics.rs");
}

#[test]
fn items_written_by_macro_rules() {
    support::run_pass("tests/fixtures/e2e/on_drop/macros.rs");
}
