//! Parses the item with syn and prints one empty impl of the derived trait:
//! a lower bound for any syn-based implementation of these derives.

use proc_macro::TokenStream;
use quote::quote;
use syn::{parse_macro_input, DeriveInput};

#[proc_macro_derive(Nullwipe, attributes(nullwipe))]
pub fn derive_nullwipe(input: TokenStream) -> TokenStream {
    empty_impl(parse_macro_input!(input as DeriveInput), quote!(::nullwipe::Nullwipe))
}

#[proc_macro_derive(NullwipeOnDrop, attributes(nullwipe))]
pub fn derive_nullwipe_on_drop(input: TokenStream) -> TokenStream {
    empty_impl(parse_macro_input!(input as DeriveInput), quote!(::nullwipe::NullwipeOnDrop))
}

fn empty_impl(input: DeriveInput, tr: proc_macro2::TokenStream) -> TokenStream {
    let name = &input.ident;
    let (impl_generics, ty_generics, where_clause) = input.generics.split_for_impl();
    quote!(impl #impl_generics #tr for #name #ty_generics #where_clause {}).into()
}
