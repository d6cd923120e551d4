//! Derives that return an empty stream without reading their input: the
//! cost of a call through the compiler's macro bridge and nothing else.

use proc_macro::TokenStream;

#[proc_macro_derive(Nullwipe, attributes(nullwipe))]
pub fn derive_nullwipe(_input: TokenStream) -> TokenStream {
    TokenStream::new()
}

#[proc_macro_derive(NullwipeOnDrop, attributes(nullwipe))]
pub fn derive_nullwipe_on_drop(_input: TokenStream) -> TokenStream {
    TokenStream::new()
}
