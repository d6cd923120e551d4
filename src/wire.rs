//! The token buffers exchanged with the core; the format is documented in
//! cpp/src/abi/wire.hpp.
//!
//! Cargo builds a plug-in at opt-level 0 whatever the user's profile, so the
//! loops here are written for unoptimised code: plain indexing and one bounds
//! check per record instead of iterator adaptors and a `Result` per byte.

use std::fmt::{self, Write};
use std::mem::ManuallyDrop;

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};

const IDENT: u8 = 0;
const PUNCT: u8 = 1;
const LITERAL: u8 = 2;
const OPEN: u8 = 3;
const CLOSE: u8 = 4;
const CLONE: u8 = 5;

/// The host's token stream as the core receives it, with what the reply may
/// refer to: the numbered spans and the original token trees.
pub(crate) struct Input {
    pub(crate) bytes: Vec<u8>,
    /// Span `n` (from 1) is `spans[n - 1]`.
    spans: Vec<Span>,
    /// The tree that starts at each input token; `None` at a group's close.
    ///
    /// Never dropped, since each group's drop would be one more call into the
    /// compiler. That leaks nothing: a tree owns no memory of this process,
    /// only handles to the compiler's tokens (a group's stream; in older
    /// compilers literals too), and the compiler keeps the handles of one
    /// macro call in a store of that call, which it frees when the call
    /// returns. A skipped handle lives to the end of the call and is never
    /// used again: clones of these trees are handles of their own.
    trees: Vec<ManuallyDrop<Option<TokenTree>>>,
}

impl Input {
    pub(crate) fn flatten(stream: TokenStream) -> Self {
        let mut input = Input {
            bytes: Vec::with_capacity(4096),
            spans: Vec::with_capacity(256),
            trees: Vec::with_capacity(256),
        };
        // The text of the current identifier or literal, reused.
        let mut text = String::with_capacity(64);
        // An explicit stack: the nesting depth of the input is the user's.
        let mut outer = Vec::with_capacity(16);
        let mut trees = stream.into_iter();
        loop {
            let tree = match trees.next() {
                Some(tree) => tree,
                None => match outer.pop() {
                    None => break,
                    Some(parent) => {
                        trees = parent;
                        input.bytes.push(CLOSE);
                        input.trees.push(ManuallyDrop::new(None));
                        continue;
                    }
                },
            };
            match &tree {
                TokenTree::Group(group) => {
                    input.open(group);
                    outer.push(std::mem::replace(&mut trees, group.stream().into_iter()));
                }
                TokenTree::Ident(ident) => {
                    text.clear();
                    // Writing to a String cannot fail.
                    let _ = write!(text, "{ident}");
                    input.ident(text.as_bytes(), ident.span());
                }
                TokenTree::Punct(punct) => input.punct(punct),
                TokenTree::Literal(literal) => {
                    text.clear();
                    let _ = write!(text, "{literal}");
                    input.literal(text.as_bytes(), literal.span());
                }
            }
            input.trees.push(ManuallyDrop::new(Some(tree)));
        }
        // Every span and text takes at least as many bytes as its number, so
        // this one check covers the truncating casts below.
        if input.bytes.len() > u32::MAX as usize {
            panic!("nullwipe-derive: token stream too large for the core");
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
        let mut record = [OPEN, delimiter, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0];
        put_u32(&mut record, 2, self.span_id(group.span()));
        put_u32(&mut record, 6, self.span_id(group.span_open()));
        put_u32(&mut record, 10, self.span_id(group.span_close()));
        self.bytes.extend_from_slice(&record);
    }

    /// `text` as the host prints it, `r#` included.
    fn ident(&mut self, text: &[u8], span: Span) {
        let raw = text.len() > 2 && text[0] == b'r' && text[1] == b'#';
        let name = if raw { &text[2..] } else { text };
        let mut record = [IDENT, u8::from(raw), 0, 0, 0, 0, 0, 0, 0, 0];
        put_u32(&mut record, 2, self.span_id(span));
        put_u32(&mut record, 6, name.len() as u32);
        self.bytes.extend_from_slice(&record);
        self.bytes.extend_from_slice(name);
    }

    fn punct(&mut self, punct: &Punct) {
        let joint = u8::from(punct.spacing() == Spacing::Joint);
        // Punctuation characters are ASCII.
        let mut record = [PUNCT, punct.as_char() as u8, joint, 0, 0, 0, 0];
        put_u32(&mut record, 3, self.span_id(punct.span()));
        self.bytes.extend_from_slice(&record);
    }

    fn literal(&mut self, text: &[u8], span: Span) {
        let mut record = [LITERAL, 0, 0, 0, 0, 0, 0, 0, 0];
        put_u32(&mut record, 1, self.span_id(span));
        put_u32(&mut record, 5, text.len() as u32);
        self.bytes.extend_from_slice(&record);
        self.bytes.extend_from_slice(text);
    }

    fn span_id(&mut self, span: Span) -> u32 {
        self.spans.push(span);
        self.spans.len() as u32
    }

    fn span(&self, id: u32) -> Result<Span, Malformed> {
        if id == 0 {
            return Ok(Span::call_site());
        }
        let index = id as usize - 1;
        if index < self.spans.len() {
            Ok(self.spans[index])
        } else {
            Err(Malformed::from("span out of range"))
        }
    }

    fn tree(&self, origin: u32) -> Result<TokenTree, Malformed> {
        let index = origin as usize;
        if index < self.trees.len() {
            if let Some(tree) = &*self.trees[index] {
                return Ok(tree.clone());
            }
        }
        Err(Malformed::from("clone of no input tree"))
    }
}

fn put_u32(record: &mut [u8], at: usize, value: u32) {
    record[at] = value as u8;
    record[at + 1] = (value >> 8) as u8;
    record[at + 2] = (value >> 16) as u8;
    record[at + 3] = (value >> 24) as u8;
}

fn get_u32(bytes: &[u8], at: usize) -> u32 {
    u32::from(bytes[at])
        | u32::from(bytes[at + 1]) << 8
        | u32::from(bytes[at + 2]) << 16
        | u32::from(bytes[at + 3]) << 24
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
    at: usize,
}

impl<'a> Reader<'a> {
    pub(crate) fn new(bytes: &'a [u8]) -> Self {
        Reader { bytes, at: 0 }
    }

    fn at_end(&self) -> bool {
        self.at >= self.bytes.len()
    }

    /// Claims the next `len` bytes; their offset.
    fn claim(&mut self, len: usize) -> Result<usize, Malformed> {
        let at = self.at;
        if self.bytes.len() - at < len {
            return Err(Malformed::from("truncated record"));
        }
        self.at = at + len;
        Ok(at)
    }

    /// The text whose length is the `u32` at `at`, which follows it.
    fn text(&mut self, at: usize) -> Result<&'a str, Malformed> {
        let len = get_u32(self.bytes, at) as usize;
        let start = self.claim(len)?;
        std::str::from_utf8(&self.bytes[start..start + len])
            .map_err(|_| Malformed::from("text is not UTF-8"))
    }

    /// The next record; the reader must not be at its end.
    fn record(&mut self) -> Result<Record<'a>, Malformed> {
        let tag = self.bytes[self.at];
        let record = match tag {
            IDENT => {
                let at = self.claim(10)?;
                let raw = match self.bytes[at + 1] {
                    0 => false,
                    1 => true,
                    _ => return Err(Malformed::from("unknown identifier flags")),
                };
                let span = get_u32(self.bytes, at + 2);
                let text = self.text(at + 6)?;
                Record::Ident { raw, span, text }
            }
            PUNCT => {
                let at = self.claim(7)?;
                let ch = self.bytes[at + 1];
                let joint = match self.bytes[at + 2] {
                    0 => false,
                    1 => true,
                    _ => return Err(Malformed::from("unknown spacing")),
                };
                if !is_punct(ch) {
                    return Err(Malformed::from("not a punctuation character"));
                }
                let span = get_u32(self.bytes, at + 3);
                Record::Punct {
                    ch: char::from(ch),
                    joint,
                    span,
                }
            }
            LITERAL => {
                let at = self.claim(9)?;
                let span = get_u32(self.bytes, at + 1);
                let text = self.text(at + 5)?;
                Record::Literal { span, text }
            }
            OPEN => {
                // The host builds a group from its whole span alone.
                let at = self.claim(14)?;
                Record::Open {
                    delimiter: self.bytes[at + 1],
                    span: get_u32(self.bytes, at + 2),
                }
            }
            CLOSE => {
                self.at += 1;
                Record::Close
            }
            CLONE => {
                let at = self.claim(5)?;
                Record::Clone {
                    origin: get_u32(self.bytes, at + 1),
                }
            }
            _ => return Err(Malformed::from("unknown record tag")),
        };
        Ok(record)
    }
}

/// The characters a `Punct` may hold.
fn is_punct(ch: u8) -> bool {
    matches!(
        ch,
        b'=' | b'<'
            | b'>'
            | b'!'
            | b'~'
            | b'+'
            | b'-'
            | b'*'
            | b'/'
            | b'%'
            | b'^'
            | b'&'
            | b'|'
            | b'@'
            | b'.'
            | b','
            | b';'
            | b':'
            | b'#'
            | b'$'
            | b'?'
            | b'\''
    )
}

impl<'a> Iterator for Reader<'a> {
    type Item = Result<Record<'a>, Malformed>;

    fn next(&mut self) -> Option<Self::Item> {
        if self.at_end() {
            None
        } else {
            Some(self.record())
        }
    }
}

/// A group of the reply whose close is still to come.
struct OpenGroup {
    delimiter: Delimiter,
    span: Span,
    /// Where its trees start in the list of finished trees.
    start: usize,
}

/// Builds the host's token stream from a reply. Spans other than the call
/// site and clones refer to `input`.
pub(crate) fn rebuild(bytes: &[u8], input: &Input) -> Result<TokenStream, Malformed> {
    // The finished trees of all groups still open, innermost last.
    let mut trees: Vec<TokenTree> = Vec::with_capacity(bytes.len() / 4);
    let mut open: Vec<OpenGroup> = Vec::with_capacity(16);
    let mut reader = Reader::new(bytes);
    while !reader.at_end() {
        let tree = match reader.record()? {
            Record::Ident { raw, span, text } => {
                // The core writes only identifiers the host takes; should it
                // fail to, `ffi::rebuild` reports the host's panic as ours.
                let span = input.span(span)?;
                let ident = if raw {
                    Ident::new_raw(text, span)
                } else {
                    Ident::new(text, span)
                };
                TokenTree::Ident(ident)
            }
            Record::Punct { ch, joint, span } => {
                let spacing = if joint {
                    Spacing::Joint
                } else {
                    Spacing::Alone
                };
                let mut punct = Punct::new(ch, spacing);
                punct.set_span(input.span(span)?);
                TokenTree::Punct(punct)
            }
            Record::Literal { span, text } => {
                let mut literal = match text.parse::<Literal>() {
                    Ok(literal) => literal,
                    Err(_) => return Err(Malformed(format!("`{text}` is not a literal"))),
                };
                literal.set_span(input.span(span)?);
                TokenTree::Literal(literal)
            }
            Record::Open { delimiter, span } => {
                let delimiter = match delimiter {
                    0 => Delimiter::Parenthesis,
                    1 => Delimiter::Brace,
                    2 => Delimiter::Bracket,
                    3 => Delimiter::None,
                    _ => return Err(Malformed::from("unknown delimiter")),
                };
                open.push(OpenGroup {
                    delimiter,
                    span: input.span(span)?,
                    start: trees.len(),
                });
                continue;
            }
            Record::Close => {
                let done = match open.pop() {
                    Some(done) => done,
                    None => return Err(Malformed::from("close without an open group")),
                };
                let stream: TokenStream = trees.drain(done.start..).collect();
                let mut group = Group::new(done.delimiter, stream);
                group.set_span(done.span);
                TokenTree::Group(group)
            }
            Record::Clone { origin } => input.tree(origin)?,
        };
        trees.push(tree);
    }
    if !open.is_empty() {
        return Err(Malformed::from("group left open"));
    }
    Ok(trees.into_iter().collect())
}
