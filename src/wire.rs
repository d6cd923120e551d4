//! The token buffers exchanged with the core; the format is documented in
//! cpp/src/abi/wire.hpp.

use std::fmt;

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};

const IDENT: u8 = 0;
const PUNCT: u8 = 1;
const LITERAL: u8 = 2;
const OPEN: u8 = 3;
const CLOSE: u8 = 4;
const CLONE: u8 = 5;

const PUNCT_CHARS: &str = "=<>!~+-*/%^&|@.,;:#$?'";

/// The host's token stream as the core receives it, with what the reply may
/// refer to: the numbered spans and the original token trees.
pub(crate) struct Input {
    pub(crate) bytes: Vec<u8>,
    /// Span `n` (from 1) is `spans[n - 1]`.
    spans: Vec<Span>,
    /// The tree that starts at each input token; `None` at a group's close.
    trees: Vec<Option<TokenTree>>,
}

impl Input {
    pub(crate) fn flatten(stream: TokenStream) -> Self {
        let mut input = Input {
            bytes: Vec::new(),
            spans: Vec::new(),
            trees: Vec::new(),
        };
        // An explicit stack: the nesting depth of the input is the user's.
        let mut stack = vec![stream.into_iter()];
        while let Some(trees) = stack.last_mut() {
            match trees.next() {
                None => {
                    stack.pop();
                    if !stack.is_empty() {
                        input.bytes.push(CLOSE);
                        input.trees.push(None);
                    }
                }
                Some(TokenTree::Group(group)) => {
                    input.open(&group);
                    stack.push(group.stream().into_iter());
                    input.trees.push(Some(TokenTree::Group(group)));
                }
                Some(leaf) => {
                    input.leaf(&leaf);
                    input.trees.push(Some(leaf));
                }
            }
        }
        input
    }

    fn open(&mut self, group: &Group) {
        let delimiter = match group.delimiter() {
            Delimiter::Parenthesis => 0,
            Delimiter::Brace => 1,
            Delimiter::Bracket => 2,
            Delimiter::None => 3,
        };
        self.bytes.extend([OPEN, delimiter]);
        for span in [group.span(), group.span_open(), group.span_close()] {
            let id = self.span_id(span);
            self.u32(id);
        }
    }

    fn leaf(&mut self, tree: &TokenTree) {
        match tree {
            TokenTree::Ident(ident) => {
                let text = ident.to_string();
                let (raw, name) = match text.strip_prefix("r#") {
                    Some(name) => (1, name),
                    None => (0, text.as_str()),
                };
                self.bytes.extend([IDENT, raw]);
                let id = self.span_id(ident.span());
                self.u32(id);
                self.text(name);
            }
            TokenTree::Punct(punct) => {
                let joint = u8::from(punct.spacing() == Spacing::Joint);
                // Punctuation characters are ASCII.
                self.bytes.extend([PUNCT, punct.as_char() as u8, joint]);
                let id = self.span_id(punct.span());
                self.u32(id);
            }
            TokenTree::Literal(literal) => {
                self.bytes.push(LITERAL);
                let id = self.span_id(literal.span());
                self.u32(id);
                self.text(&literal.to_string());
            }
            TokenTree::Group(_) => unreachable!("groups are opened, not written as leaves"),
        }
    }

    fn span_id(&mut self, span: Span) -> u32 {
        self.spans.push(span);
        wire_len(self.spans.len())
    }

    fn u32(&mut self, value: u32) {
        self.bytes.extend(value.to_le_bytes());
    }

    fn text(&mut self, text: &str) {
        self.u32(wire_len(text.len()));
        self.bytes.extend(text.as_bytes());
    }

    fn span(&self, id: u32) -> Result<Span, Malformed> {
        match id {
            0 => Ok(Span::call_site()),
            _ => self
                .spans
                .get(id as usize - 1)
                .copied()
                .ok_or(Malformed::from("span out of range")),
        }
    }

    fn tree(&self, origin: u32) -> Result<TokenTree, Malformed> {
        match self.trees.get(origin as usize) {
            Some(Some(tree)) => Ok(tree.clone()),
            _ => Err(Malformed::from("clone of no input tree")),
        }
    }
}

fn wire_len(len: usize) -> u32 {
    u32::try_from(len).expect("token stream too large for the core")
}

/// A reply that breaks the format: a fault of the core.
#[derive(Debug)]
pub(crate) struct Malformed(String);

impl From<&str> for Malformed {
    fn from(what: &str) -> Self {
        Malformed(what.to_owned())
    }
}

impl fmt::Display for Malformed {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.write_str(&self.0)
    }
}

/// One record of a buffer.
#[derive(Debug, PartialEq, Eq)]
pub(crate) enum Record<'a> {
    Ident { raw: bool, span: u32, text: &'a str },
    Punct { ch: char, joint: bool, span: u32 },
    Literal { span: u32, text: &'a str },
    Open { delimiter: u8, span: u32 },
    Close,
    Clone { origin: u32 },
}

/// Reads the records of a buffer, in order.
pub(crate) struct Reader<'a> {
    bytes: &'a [u8],
}

impl<'a> Reader<'a> {
    pub(crate) fn new(bytes: &'a [u8]) -> Self {
        Reader { bytes }
    }

    fn take(&mut self, n: usize) -> Result<&'a [u8], Malformed> {
        if self.bytes.len() < n {
            return Err(Malformed::from("truncated record"));
        }
        let (head, rest) = self.bytes.split_at(n);
        self.bytes = rest;
        Ok(head)
    }

    fn byte(&mut self) -> Result<u8, Malformed> {
        Ok(self.take(1)?[0])
    }

    fn u32(&mut self) -> Result<u32, Malformed> {
        let mut word = [0; 4];
        word.copy_from_slice(self.take(4)?);
        Ok(u32::from_le_bytes(word))
    }

    fn text(&mut self) -> Result<&'a str, Malformed> {
        let len = self.u32()? as usize;
        std::str::from_utf8(self.take(len)?).map_err(|_| Malformed::from("text is not UTF-8"))
    }

    fn record(&mut self) -> Result<Record<'a>, Malformed> {
        Ok(match self.byte()? {
            IDENT => {
                let raw = match self.byte()? {
                    0 => false,
                    1 => true,
                    _ => return Err(Malformed::from("unknown identifier flags")),
                };
                let span = self.u32()?;
                Record::Ident {
                    raw,
                    span,
                    text: self.text()?,
                }
            }
            PUNCT => {
                let ch = char::from(self.byte()?);
                let joint = match self.byte()? {
                    0 => false,
                    1 => true,
                    _ => return Err(Malformed::from("unknown spacing")),
                };
                if !PUNCT_CHARS.contains(ch) {
                    return Err(Malformed::from("not a punctuation character"));
                }
                Record::Punct {
                    ch,
                    joint,
                    span: self.u32()?,
                }
            }
            LITERAL => {
                let span = self.u32()?;
                Record::Literal {
                    span,
                    text: self.text()?,
                }
            }
            OPEN => {
                let delimiter = self.byte()?;
                let span = self.u32()?;
                // The host builds a group from its whole span alone.
                self.u32()?;
                self.u32()?;
                Record::Open { delimiter, span }
            }
            CLOSE => Record::Close,
            CLONE => Record::Clone {
                origin: self.u32()?,
            },
            _ => return Err(Malformed::from("unknown record tag")),
        })
    }
}

impl<'a> Iterator for Reader<'a> {
    type Item = Result<Record<'a>, Malformed>;

    fn next(&mut self) -> Option<Self::Item> {
        if self.bytes.is_empty() {
            None
        } else {
            Some(self.record())
        }
    }
}

/// Builds the host's token stream from a reply. Spans other than the call
/// site and clones refer to `input`.
pub(crate) fn rebuild(bytes: &[u8], input: Option<&Input>) -> Result<TokenStream, Malformed> {
    let span = |id: u32| match (id, input) {
        (0, _) => Ok(Span::call_site()),
        (_, Some(input)) => input.span(id),
        (_, None) => Err(Malformed::from("span without an input")),
    };
    struct Open {
        delimiter: Delimiter,
        span: Span,
        trees: Vec<TokenTree>,
    }
    let mut top = Vec::new();
    let mut open: Vec<Open> = Vec::new();
    for record in Reader::new(bytes) {
        let tree = match record? {
            Record::Ident {
                raw,
                span: id,
                text,
            } => TokenTree::Ident(ident(text, raw, span(id)?)?),
            Record::Punct {
                ch,
                joint,
                span: id,
            } => {
                let spacing = if joint {
                    Spacing::Joint
                } else {
                    Spacing::Alone
                };
                let mut punct = Punct::new(ch, spacing);
                punct.set_span(span(id)?);
                TokenTree::Punct(punct)
            }
            Record::Literal { span: id, text } => {
                let mut literal = literal(text)?;
                literal.set_span(span(id)?);
                TokenTree::Literal(literal)
            }
            Record::Open {
                delimiter,
                span: id,
            } => {
                let delimiter = match delimiter {
                    0 => Delimiter::Parenthesis,
                    1 => Delimiter::Brace,
                    2 => Delimiter::Bracket,
                    3 => Delimiter::None,
                    _ => return Err(Malformed::from("unknown delimiter")),
                };
                open.push(Open {
                    delimiter,
                    span: span(id)?,
                    trees: Vec::new(),
                });
                continue;
            }
            Record::Close => {
                let done = open
                    .pop()
                    .ok_or(Malformed::from("close without an open group"))?;
                let mut group = Group::new(done.delimiter, done.trees.into_iter().collect());
                group.set_span(done.span);
                TokenTree::Group(group)
            }
            Record::Clone { origin } => input
                .ok_or(Malformed::from("clone without an input"))?
                .tree(origin)?,
        };
        open.last_mut()
            .map_or(&mut top, |group| &mut group.trees)
            .push(tree);
    }
    if !open.is_empty() {
        return Err(Malformed::from("group left open"));
    }
    Ok(top.into_iter().collect())
}

/// An identifier from the core. The host panics on text that is not an
/// identifier; that is the core's fault and reported as such.
fn ident(text: &str, raw: bool, span: Span) -> Result<Ident, Malformed> {
    std::panic::catch_unwind(|| {
        if raw {
            Ident::new_raw(text, span)
        } else {
            Ident::new(text, span)
        }
    })
    .map_err(|_| Malformed(format!("`{text}` is not an identifier")))
}

fn literal(text: &str) -> Result<Literal, Malformed> {
    match std::panic::catch_unwind(|| text.parse::<Literal>()) {
        Ok(Ok(literal)) => Ok(literal),
        _ => Err(Malformed(format!("`{text}` is not a literal"))),
    }
}
