//! `#[derive(Nullwipe)]` through rustc: what `nullwipe()` wipes, which bounds the impls get, and how
//! each refused input is reported.

mod support;

#[test]
fn structs_wipe_exactly_their_unskipped_fields() {
    support::run_pass("tests/fixtures/e2e/nullwipe/structs.rs");
}

#[test]
fn enums_wipe_the_active_unskipped_variant() {
    support::run_pass("tests/fixtures/e2e/nullwipe/enums.rs");
}

#[test]
fn bounds_are_inferred_or_taken_from_the_bound_list() {
    support::run_pass("tests/fixtures/e2e/nullwipe/generics.rs");
}

#[test]
fn drop_flag_wipes_on_drop() {
    support::run_pass("tests/fixtures/e2e/nullwipe/drop_flag.rs");
}

#[test]
fn items_written_by_macro_rules() {
    support::run_pass("tests/fixtures/e2e/nullwipe/macros.rs");
}

#[test]
fn every_check_reports_its_message() {
    support::compile_fail("tests/ui/nullwipe/messages.rs");
}

#[test]
fn unknown_trait_in_bound_is_reported_at_the_literal() {
    support::compile_fail("tests/ui/nullwipe/bound_unknown_trait.rs");
}

#[test]
fn inferred_bound_resolves_at_the_derive_site() {
    support::compile_fail("tests/ui/nullwipe/inferred_not_in_scope.rs");
}

#[test]
fn parameters_inside_generic_arguments_get_no_bound() {
    support::compile_fail("tests/ui/nullwipe/not_inferred_inside_arguments.rs");
}

#[test]
fn skipped_variants_and_qualified_selves_still_get_bounds() {
    support::compile_fail("tests/ui/nullwipe/hidden_bounds.rs");
}

#[test]
fn unparsable_item_becomes_a_compile_error() {
    support::compile_fail("tests/ui/nullwipe/parse_error.rs");
}

#[test]
fn drop_impl_carries_the_extended_where_clause() {
    support::compile_fail("tests/ui/nullwipe/drop_flag_extra_bound.rs");
}
