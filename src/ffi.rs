//! The C interface of the core (cpp/include/nullwipe/abi.h).

use std::ffi::c_void;
use std::os::raw::c_int;
use std::panic::{self, AssertUnwindSafe};
use std::slice;
use std::str::FromStr;

use proc_macro::TokenStream;

use crate::wire::{self, Input};

#[derive(Clone, Copy)]
pub(crate) enum Derive {
    Nullwipe = 0,
    NullwipeOnDrop = 1,
}

/// Operation codes of `nw_probe` (cpp/src/abi/wire.hpp).
#[cfg(feature = "test-probe")]
#[derive(Clone, Copy)]
pub(crate) enum ProbeOp {
    Roundtrip = 0,
    RoundtripCloned = 1,
    Lex = 2,
    Reparse = 3,
}

const NW_OK: i32 = 0;
const NW_FAILURE: i32 = 1;

type HostLexFn = unsafe extern "C" fn(
    context: *mut c_void,
    text: *const u8,
    text_len: usize,
    message: *mut *const u8,
    message_len: *mut usize,
) -> c_int;

#[repr(C)]
struct NwHost {
    context: *mut c_void,
    lex: Option<HostLexFn>,
}

// Plain data: `Reply` owns what it points to.
#[repr(C)]
#[derive(Clone, Copy)]
struct NwReply {
    status: i32,
    data: *mut u8,
    len: usize,
}

extern "C" {
    fn nw_expand(derive: i32, input: *const u8, input_len: usize, host: NwHost) -> NwReply;
    #[cfg(feature = "test-probe")]
    fn nw_probe(op: i32, input: *const u8, input_len: usize, host: NwHost) -> NwReply;
    fn nw_reply_free(reply: NwReply);
}

/// Expands one derive: the item goes to the core, the expansion comes back
/// with the item's spans, and a failure becomes the derive's panic.
pub(crate) fn expand(derive: Derive, item: TokenStream) -> TokenStream {
    let input = Input::flatten(item);
    // SAFETY: the core reads `len` bytes at the pointer during the call and
    // catches everything it throws; the reply is released by `call`.
    let bytes = call(|host| unsafe {
        nw_expand(derive as i32, input.bytes.as_ptr(), input.bytes.len(), host)
    });
    rebuild(&bytes, &input)
}

#[cfg(feature = "test-probe")]
pub(crate) fn probe(op: ProbeOp, bytes: &[u8]) -> Vec<u8> {
    // SAFETY: as for `nw_expand`.
    call(|host| unsafe { nw_probe(op as i32, bytes.as_ptr(), bytes.len(), host) })
}

/// Builds the reply's tokens. The host panics on a token it does not take,
/// with a message of its own: that is the core's fault, reported as ours.
/// One guard for the whole reply, not one per token: the core only writes
/// tokens that the host takes.
pub(crate) fn rebuild(bytes: &[u8], input: &Input) -> TokenStream {
    match panic::catch_unwind(AssertUnwindSafe(|| wire::rebuild(bytes, input))) {
        Ok(Ok(tokens)) => tokens,
        Ok(Err(malformed)) => {
            internal_error(&format!("malformed reply from the core: {malformed}"))
        }
        Err(payload) => {
            let host = match payload.downcast_ref::<&str>() {
                Some(message) => message,
                None => payload.downcast_ref::<String>().map_or("", String::as_str),
            };
            internal_error(&format!("the compiler rejects a token of the core: {host}"))
        }
    }
}

pub(crate) fn internal_error(what: &str) -> ! {
    panic!("nullwipe-derive internal error: {what}")
}

/// Runs one call into the core with the host's lexer on offer, and gives the
/// reply's bytes or panics with its failure message.
fn call(run: impl FnOnce(NwHost) -> NwReply) -> Vec<u8> {
    let mut lexer = HostLexer::default();
    let host = NwHost {
        context: (&mut lexer as *mut HostLexer).cast(),
        lex: Some(host_lex),
    };
    let reply = Reply(run(host));
    let data = reply.data().to_vec();
    let status = reply.0.status;
    drop(reply);
    match status {
        NW_OK => data,
        NW_FAILURE if data.is_empty() => panic!("nullwipe-derive: out of memory"),
        NW_FAILURE => match String::from_utf8(data) {
            Ok(message) => panic!("{}", message),
            Err(_) => internal_error("failure message is not UTF-8"),
        },
        other => internal_error(&format!("unknown reply status {other}")),
    }
}

/// Owns a reply of the core until it is released.
struct Reply(NwReply);

impl Reply {
    fn data(&self) -> &[u8] {
        if self.0.data.is_null() || self.0.len == 0 {
            &[]
        } else {
            // SAFETY: the core hands over `len` initialised bytes at `data`,
            // valid until the reply is released.
            unsafe { slice::from_raw_parts(self.0.data, self.0.len) }
        }
    }
}

impl Drop for Reply {
    fn drop(&mut self) {
        // SAFETY: the reply came from the core and is released only here.
        unsafe { nw_reply_free(self.0) }
    }
}

/// State of the host-lexer callback: the last message, kept alive for the
/// core until the next callback.
#[derive(Default)]
struct HostLexer {
    message: String,
}

const NO_PARSE: &str = "cannot parse string into token stream";

impl HostLexer {
    /// Whether the host lexes `text`; the message when it does not.
    fn check(&mut self, text: &[u8]) -> bool {
        let outcome = std::str::from_utf8(text).map(|text| {
            panic::catch_unwind(|| {
                TokenStream::from_str(text)
                    .map(drop)
                    .map_err(|e| e.to_string())
            })
        });
        self.message = match outcome {
            Ok(Ok(Ok(()))) => return true,
            Ok(Ok(Err(message))) if !message.is_empty() => message,
            _ => NO_PARSE.to_owned(),
        };
        false
    }
}

unsafe extern "C" fn host_lex(
    context: *mut c_void,
    text: *const u8,
    text_len: usize,
    message: *mut *const u8,
    message_len: *mut usize,
) -> c_int {
    // Nothing may unwind into the core.
    let outcome = panic::catch_unwind(AssertUnwindSafe(|| {
        // SAFETY: the core passes the context it was given with this
        // callback, and `text_len` readable bytes at `text`.
        let lexer = &mut *context.cast::<HostLexer>();
        let text = if text.is_null() {
            &[][..]
        } else {
            slice::from_raw_parts(text, text_len)
        };
        if lexer.check(text) {
            return 0;
        }
        *message = lexer.message.as_ptr();
        *message_len = lexer.message.len();
        1
    }));
    outcome.unwrap_or(1)
}
