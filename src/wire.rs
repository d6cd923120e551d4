//! The token buffers exchanged with the core; the format is documented in
//! cpp/src/abi/wire.hpp.
//!
//! Cargo builds a plug-in at opt-level 0 whatever the user's profile, so the
//! loops here are written for unoptimised code: plain indexing and one bounds
//! check per record instead of iterator adaptors and a `Result` per byte.

use std::fmt::{self, Write};
use std::mem::ManuallyDrop;

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};

/// The little-endian `u32` at `$at`, without a call at opt-level 0.
macro_rules! u32_at {
    ($bytes:expr, $at:expr) => {
        $bytes[$at] as u32
            | ($bytes[$at + 1] as u32) << 8
            | ($bytes[$at + 2] as u32) << 16
            | ($bytes[$at + 3] as u32) << 24
    };
}

/// Writes `$value` little-endian at `$at` of the array `$record`.
macro_rules! put_u32 {
    ($record:ident, $at:expr, $value:expr) => {{
        let value: u32 = $value;
        $record[$at] = value as u8;
        $record[$at + 1] = (value >> 8) as u8;
        $record[$at + 2] = (value >> 16) as u8;
        $record[$at + 3] = (value >> 24) as u8;
    }};
}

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
        let id = self.spans.len() as u32 + 1;
        self.spans
            .extend_from_slice(&[group.span(), group.span_open(), group.span_close()]);
        let mut record = [OPEN, delimiter, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0];
        put_u32!(record, 2, id);
        put_u32!(record, 6, id + 1);
        put_u32!(record, 10, id + 2);
        self.bytes.extend_from_slice(&record);
    }

    /// `text` as the host prints it, `r#` included.
    fn ident(&mut self, text: &[u8], span: Span) {
        let raw = text.len() > 2 && text[0] == b'r' && text[1] == b'#';
        let name = if raw { &text[2..] } else { text };
        let mut record = [IDENT, raw as u8, 0, 0, 0, 0, 0, 0, 0, 0];
        put_u32!(record, 2, self.span_id(span));
        put_u32!(record, 6, name.len() as u32);
        self.bytes.extend_from_slice(&record);
        self.bytes.extend_from_slice(name);
    }

    fn punct(&mut self, punct: &Punct) {
        let joint = (punct.spacing() == Spacing::Joint) as u8;
        // Punctuation characters are ASCII.
        let mut record = [PUNCT, punct.as_char() as u8, joint, 0, 0, 0, 0];
        put_u32!(record, 3, self.span_id(punct.span()));
        self.bytes.extend_from_slice(&record);
    }

    fn literal(&mut self, text: &[u8], span: Span) {
        let mut record = [LITERAL, 0, 0, 0, 0, 0, 0, 0, 0];
        put_u32!(record, 1, self.span_id(span));
        put_u32!(record, 5, text.len() as u32);
        self.bytes.extend_from_slice(&record);
        self.bytes.extend_from_slice(text);
    }

    fn span_id(&mut self, span: Span) -> u32 {
        self.spans.push(span);
        self.spans.len() as u32
    }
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
#[cfg(feature = "test-probe")]
#[derive(Debug, PartialEq, Eq)]
pub(crate) enum Record<'a> {
    Ident { raw: bool, span: u32, text: &'a str },
    Punct { ch: char, joint: bool, span: u32 },
    Literal { span: u32, text: &'a str },
    Open { delimiter: u8, span: u32 },
    Close,
    Clone { origin: u32 },
}

/// Reads the records of a buffer, in order: the probes' view of a buffer.
#[cfg(feature = "test-probe")]
pub(crate) struct Reader<'a> {
    bytes: &'a [u8],
    at: usize,
}

#[cfg(feature = "test-probe")]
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
        let len = u32_at!(self.bytes, at) as usize;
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
                let span = u32_at!(self.bytes, at + 2);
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
                let span = u32_at!(self.bytes, at + 3);
                Record::Punct {
                    ch: char::from(ch),
                    joint,
                    span,
                }
            }
            LITERAL => {
                let at = self.claim(9)?;
                let span = u32_at!(self.bytes, at + 1);
                let text = self.text(at + 5)?;
                Record::Literal { span, text }
            }
            OPEN => {
                // The host builds a group from its whole span alone.
                let at = self.claim(14)?;
                Record::Open {
                    delimiter: self.bytes[at + 1],
                    span: u32_at!(self.bytes, at + 2),
                }
            }
            CLOSE => {
                self.at += 1;
                Record::Close
            }
            CLONE => {
                let at = self.claim(5)?;
                Record::Clone {
                    origin: u32_at!(self.bytes, at + 1),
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

#[cfg(feature = "test-probe")]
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
///
/// Decodes in place rather than through `Reader`: this runs for every token
/// of every expansion at opt-level 0, where each `Record` and `Result` moved
/// through a call costs more than the token itself. For the same reason it
/// indexes slices (built in) rather than vectors (a call each).
pub(crate) fn rebuild(bytes: &[u8], input: &Input) -> Result<TokenStream, Malformed> {
    let spans: &[Span] = &input.spans;
    let call_site = Span::call_site();
    // The finished trees of all groups still open, innermost last.
    let mut trees: Vec<TokenTree> = Vec::with_capacity(bytes.len() / 4);
    let mut open: Vec<OpenGroup> = Vec::with_capacity(16);
    let len = bytes.len();
    let mut at = 0;
    while at < len {
        let tag = bytes[at];
        // Every record's fixed part, so that one check covers its fields.
        let fixed = match tag {
            IDENT => 10,
            PUNCT => 7,
            LITERAL => 9,
            OPEN => 14,
            CLOSE => 1,
            CLONE => 5,
            _ => return Err(Malformed::from("unknown record tag")),
        };
        if len - at < fixed {
            return Err(Malformed::from("truncated record"));
        }
        // The span field of the record kinds that have one.
        let span_at = match tag {
            IDENT | OPEN => at + 2,
            PUNCT => at + 3,
            _ => at + 1,
        };
        let span = match tag {
            CLOSE | CLONE => call_site,
            _ => match u32_at!(bytes, span_at) as usize {
                0 => call_site,
                id if id <= spans.len() => spans[id - 1],
                _ => return Err(Malformed::from("span out of range")),
            },
        };
        let tree = match tag {
            IDENT => {
                let raw = match bytes[at + 1] {
                    0 => false,
                    1 => true,
                    _ => return Err(Malformed::from("unknown identifier flags")),
                };
                let text = text_at(bytes, at + 6)?;
                at += fixed + text.len();
                // The core writes only identifiers the host takes; should it
                // fail to, `ffi::rebuild` reports the host's panic as ours.
                TokenTree::Ident(if raw {
                    Ident::new_raw(text, span)
                } else {
                    Ident::new(text, span)
                })
            }
            PUNCT => {
                let ch = bytes[at + 1];
                let spacing = match bytes[at + 2] {
                    0 => Spacing::Alone,
                    1 => Spacing::Joint,
                    _ => return Err(Malformed::from("unknown spacing")),
                };
                if !is_punct(ch) {
                    return Err(Malformed::from("not a punctuation character"));
                }
                at += fixed;
                let mut punct = Punct::new(char::from(ch), spacing);
                punct.set_span(span);
                TokenTree::Punct(punct)
            }
            LITERAL => {
                let text = text_at(bytes, at + 5)?;
                at += fixed + text.len();
                let mut literal = match text.parse::<Literal>() {
                    Ok(literal) => literal,
                    Err(_) => return Err(Malformed(format!("`{text}` is not a literal"))),
                };
                literal.set_span(span);
                TokenTree::Literal(literal)
            }
            OPEN => {
                // The host builds a group from its whole span alone.
                let delimiter = match bytes[at + 1] {
                    0 => Delimiter::Parenthesis,
                    1 => Delimiter::Brace,
                    2 => Delimiter::Bracket,
                    3 => Delimiter::None,
                    _ => return Err(Malformed::from("unknown delimiter")),
                };
                at += fixed;
                open.push(OpenGroup {
                    delimiter,
                    span,
                    start: trees.len(),
                });
                continue;
            }
            CLOSE => {
                let done = match open.pop() {
                    Some(done) => done,
                    None => return Err(Malformed::from("close without an open group")),
                };
                at += fixed;
                // An empty group needs no stream, and no call to make one.
                let stream = if done.start == trees.len() {
                    TokenStream::new()
                } else {
                    trees.drain(done.start..).collect()
                };
                let mut group = Group::new(done.delimiter, stream);
                group.set_span(done.span);
                TokenTree::Group(group)
            }
            _ => {
                let origin = u32_at!(bytes, at + 1) as usize;
                at += fixed;
                match input.trees.get(origin).and_then(|tree| tree.as_ref()) {
                    Some(tree) => tree.clone(),
                    None => return Err(Malformed::from("clone of no input tree")),
                }
            }
        };
        trees.push(tree);
    }
    if !open.is_empty() {
        return Err(Malformed::from("group left open"));
    }
    Ok(trees.into_iter().collect())
}

/// The text whose `u32` length is at `at` and which follows it.
fn text_at(bytes: &[u8], at: usize) -> Result<&str, Malformed> {
    let len = u32_at!(bytes, at) as usize;
    let start = at + 4;
    if bytes.len() - start < len {
        return Err(Malformed::from("truncated record"));
    }
    match std::str::from_utf8(&bytes[start..start + len]) {
        Ok(text) => Ok(text),
        Err(_) => Err(Malformed::from("text is not UTF-8")),
    }
}
