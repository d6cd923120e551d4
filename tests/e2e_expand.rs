//! The exact impls both derives generate, as rustc sees them after expansion.

mod support;

#[test]
fn generated_impls() {
    support::expand("tests/ui/expand/impls.rs");
}
