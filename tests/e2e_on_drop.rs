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

#[test]
fn every_check_reports_its_message() {
    support::compile_fail("tests/ui/on_drop/failures.rs");
}

#[test]
fn field_that_cannot_be_wiped_is_refused() {
    support::compile_fail("tests/ui/on_drop/unwipeable_field.rs");
}

#[test]
fn unparsable_item_becomes_a_compile_error() {
    support::compile_fail("tests/ui/on_drop/parse_error.rs");
}
