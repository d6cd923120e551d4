//! Test probes: they send tokens through the core and back, so that tests
//! can check the bridge and the core against rustc itself.

use std::str::FromStr;

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};

use crate::ffi::{self, ProbeOp};
use crate::wire::{Input, Reader, Record};

/// `#[__probe_roundtrip]` rebuilds every token from the core's reply;
/// `#[__probe_roundtrip(clone)]` lets unchanged trees come back as clones.
pub(crate) fn roundtrip(attr: TokenStream, item: TokenStream) -> TokenStream {
    let op = match attr.to_string().as_str() {
        "" => ProbeOp::Roundtrip,
        "clone" => ProbeOp::RoundtripCloned,
        other => return compile_error(&format!("unknown roundtrip mode `{other}`")),
    };
    through_core(op, item)
}

pub(crate) fn reparse(item: TokenStream) -> TokenStream {
    through_core(ProbeOp::Reparse, item)
}

/// Sends the item to the probe `op` and rebuilds the reply.
fn through_core(op: ProbeOp, item: TokenStream) -> TokenStream {
    let input = Input::flatten(item);
    let reply = ffi::probe(op, &input.bytes);
    ffi::rebuild(&reply, &input)
}

/// Expands to nothing when rustc and the core lex the file alike, else to a
/// `compile_error!` naming the first difference.
pub(crate) fn lex(input: TokenStream) -> TokenStream {
    let path = match string_literal(input) {
        Some(path) => path,
        None => return compile_error("expected a string literal holding an absolute file path"),
    };
    let text = match std::fs::read_to_string(&path) {
        Ok(text) => text,
        Err(e) => return compile_error(&format!("cannot read {path}: {e}")),
    };
    let host = match TokenStream::from_str(&text) {
        Ok(tokens) => Input::flatten(tokens),
        Err(e) => return compile_error(&format!("rustc does not lex {path}: {e}")),
    };
    let ours = ffi::probe(ProbeOp::Lex, text.as_bytes());
    match first_difference(&host.bytes, &ours) {
        None => TokenStream::new(),
        Some(difference) => compile_error(&format!("{path}: {difference}")),
    }
}

/// Compares two buffers record by record, spans aside; clones never occur
/// here.
fn first_difference(host: &[u8], ours: &[u8]) -> Option<String> {
    let host = records(host).unwrap_or_else(|e| ffi::internal_error(&e));
    let ours =
        records(ours).unwrap_or_else(|e| ffi::internal_error(&format!("malformed lex reply: {e}")));
    let mut depth = 0usize;
    for (index, pair) in host.iter().zip(&ours).enumerate() {
        if pair.0 != pair.1 {
            return Some(format!(
                "token {index} (depth {depth}): rustc gives {:?}, nullwipe-derive gives {:?}",
                pair.0, pair.1
            ));
        }
        match pair.0 {
            Record::Open { .. } => depth += 1,
            Record::Close => depth = depth.saturating_sub(1),
            _ => {}
        }
    }
    (host.len() != ours.len()).then(|| {
        format!(
            "rustc gives {} tokens, nullwipe-derive gives {}",
            host.len(),
            ours.len()
        )
    })
}

fn records(bytes: &[u8]) -> Result<Vec<Record<'_>>, String> {
    Reader::new(bytes)
        .map(|record| record.map(without_span).map_err(|e| e.to_string()))
        .collect()
}

fn without_span(record: Record<'_>) -> Record<'_> {
    match record {
        Record::Ident { raw, text, .. } => Record::Ident { raw, span: 0, text },
        Record::Punct { ch, joint, .. } => Record::Punct { ch, joint, span: 0 },
        Record::Literal { text, .. } => Record::Literal { span: 0, text },
        Record::Open { delimiter, .. } => Record::Open { delimiter, span: 0 },
        other => other,
    }
}

/// The value of a plain string literal without escapes.
fn string_literal(input: TokenStream) -> Option<String> {
    let mut trees = input.into_iter();
    let literal = match (trees.next(), trees.next()) {
        (Some(TokenTree::Literal(literal)), None) => literal.to_string(),
        _ => return None,
    };
    let value = literal.strip_prefix('"')?.strip_suffix('"')?;
    (!value.contains(['\\', '"'])).then(|| value.to_owned())
}

fn compile_error(message: &str) -> TokenStream {
    let message = TokenTree::from(Literal::string(message));
    let tokens: [TokenTree; 4] = [
        Ident::new("compile_error", Span::call_site()).into(),
        Punct::new('!', Spacing::Alone).into(),
        Group::new(Delimiter::Parenthesis, message.into()).into(),
        Punct::new(';', Spacing::Alone).into(),
    ];
    tokens.into_iter().collect()
}
