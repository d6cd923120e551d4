/* C interface between the Rust bridge and the C++ core.
 *
 * The bridge flattens the host's token stream into a byte buffer, calls
 * nw_expand and rebuilds the host's tokens from the reply. The buffer format
 * is private to the two halves and documented in cpp/src/abi/wire.hpp.
 * Nothing thrown in the core crosses this interface.
 */
#ifndef NULLWIPE_ABI_H
#define NULLWIPE_ABI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum nw_derive { NW_DERIVE_NULLWIPE = 0, NW_DERIVE_NULLWIPE_ON_DROP = 1 };

enum nw_status {
  NW_OK = 0,     /* reply holds the output token stream */
  NW_FAILURE = 1 /* reply holds the failure message, UTF-8 */
};

/* Asks the host to lex `text`. Returns 0 when it lexes; otherwise 1, with
 * the host's message written through `message`/`message_len` (owned by the
 * bridge, valid until the next call with the same context). */
typedef int (*nw_host_lex_fn)(void* context, const uint8_t* text, size_t text_len,
                              const uint8_t** message, size_t* message_len);

struct nw_host {
  void* context;
  nw_host_lex_fn lex;
};

struct nw_reply {
  int32_t status;
  uint8_t* data; /* owned by the core: release with nw_reply_free */
  size_t len;
};

struct nw_reply nw_expand(int32_t derive, const uint8_t* input, size_t input_len,
                          struct nw_host host);
/* Test probes of the bridge: `op` is one of nw::wire::ProbeOp
 * (cpp/src/abi/wire.hpp), which also says what `input` holds for each. */
struct nw_reply nw_probe(int32_t op, const uint8_t* input, size_t input_len, struct nw_host host);

void nw_reply_free(struct nw_reply reply);

#ifdef __cplusplus
}
#endif

#endif
