//! Custom derive support for `nullwipe`

// The crate is a bridge: it carries the item's tokens to the C++ core and
// brings back the expansion or the failure message.

mod ffi;
#[cfg(feature = "test-probe")]
mod probe;
mod wire;

use proc_macro::TokenStream;

/// Derive the `Nullwipe` trait.
///
/// Supports the following attributes:
///
/// On the item level:
/// - `#[nullwipe(drop)]`: *deprecated* use `NullwipeOnDrop` instead
/// - `#[nullwipe(bound = "T: MyTrait")]`: this replaces any trait bounds
///   inferred by nullwipe-derive
///
/// On the field level:
/// - `#[nullwipe(skip)]`: skips this field or variant when calling `nullwipe()`
#[proc_macro_derive(Nullwipe, attributes(nullwipe))]
pub fn derive_nullwipe(input: TokenStream) -> TokenStream {
    ffi::expand(ffi::Derive::Nullwipe, input)
}

/// Derive the `NullwipeOnDrop` trait.
///
/// Supports the following attributes:
///
/// On the field level:
/// - `#[nullwipe(skip)]`: skips this field or variant when calling `nullwipe()`
#[proc_macro_derive(NullwipeOnDrop, attributes(nullwipe))]
pub fn derive_nullwipe_on_drop(input: TokenStream) -> TokenStream {
    ffi::expand(ffi::Derive::NullwipeOnDrop, input)
}

/// Test probe: sends the item through the core and back. `(clone)` lets
/// unchanged trees come back as the original tokens.
#[cfg(feature = "test-probe")]
#[doc(hidden)]
#[proc_macro_attribute]
pub fn __probe_roundtrip(attr: TokenStream, item: TokenStream) -> TokenStream {
    probe::roundtrip(attr, item)
}

/// Test probe: lexes the file whose absolute path the string literal holds
/// with the host and with the core, and reports the first difference.
#[cfg(feature = "test-probe")]
#[doc(hidden)]
#[proc_macro]
pub fn __probe_lex(input: TokenStream) -> TokenStream {
    probe::lex(input)
}

/// Test probe: parses the item in the core, prints it and parses the print.
#[cfg(feature = "test-probe")]
#[doc(hidden)]
#[proc_macro_derive(__ProbeReparse)]
pub fn __probe_reparse(item: TokenStream) -> TokenStream {
    probe::reparse(item)
}
