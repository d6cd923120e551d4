//! Replays recorded expansions: for each item, the text recorded under its
//! name in the file that `NW_BENCH_REPLAY` names, parsed with one call into
//! the compiler. The first derive of an item gives the whole text; any
//! further derive on it gives nothing.
//!
//! File format: records `name\0text\0`, one per item.

use std::collections::HashMap;
use std::sync::{Mutex, OnceLock};

use proc_macro::{TokenStream, TokenTree};

fn recorded() -> &'static Mutex<HashMap<String, String>> {
    static RECORDED: OnceLock<Mutex<HashMap<String, String>>> = OnceLock::new();
    RECORDED.get_or_init(|| {
        let path = std::env::var("NW_BENCH_REPLAY").expect("NW_BENCH_REPLAY names the recording");
        let data = std::fs::read_to_string(&path).expect("recording readable");
        let mut parts = data.split('\0');
        let mut map = HashMap::new();
        while let (Some(name), Some(text)) = (parts.next(), parts.next()) {
            map.insert(name.to_owned(), text.to_owned());
        }
        Mutex::new(map)
    })
}

fn replay(input: TokenStream) -> TokenStream {
    let mut after_keyword = false;
    for tree in input {
        if let TokenTree::Ident(ident) = tree {
            let text = ident.to_string();
            if after_keyword {
                let taken = recorded().lock().unwrap().remove(&text);
                return taken.map_or_else(TokenStream::new, |t| t.parse().expect("recording lexes"));
            }
            after_keyword = text == "struct" || text == "enum";
        }
    }
    TokenStream::new()
}

#[proc_macro_derive(Nullwipe, attributes(nullwipe))]
pub fn derive_nullwipe(input: TokenStream) -> TokenStream {
    replay(input)
}

#[proc_macro_derive(NullwipeOnDrop, attributes(nullwipe))]
pub fn derive_nullwipe_on_drop(input: TokenStream) -> TokenStream {
    replay(input)
}
