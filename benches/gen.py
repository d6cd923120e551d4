#!/usr/bin/env python3
"""Deterministic workload for the derive benchmark.

Writes one Rust source file of N items of realistic shapes: named, tuple and
unit structs and enums; lifetimes, type and const parameters, defaults and
where-clauses; arrays, references, `Vec<T>`, `Option<Box<T>>`, tuples, fn
pointers; `skip`, `drop` and `bound` helper attributes; doc comments. The same
seed gives the same items byte for byte. With `--plain` the derive and helper
attributes are left out, which gives the baseline that the added cost of a
plug-in is measured against.

Every output type-checks against the stub runtime in benches/runtime: each
declared type parameter and lifetime is used by a field, `drop` only goes on
items without type parameters (a `Drop` impl may not add bounds), and `bound`
lists every type parameter.
"""

import argparse
import random
import re
import sys

PLAIN_TYPES = [
    "u8", "u16", "u32", "u64", "i64", "usize", "bool", "char", "String",
    "[u8; 32]", "[u64; 4]", "[[u8; 4]; 4]", "Vec<u8>", "Option<Vec<u8>>",
    "Option<Box<u32>>", "Box<[u8]>", "(u8, u16)", "(u32, [u8; 8], bool)",
    "fn(u8) -> u8", "fn(u32, u32) -> bool", "fn()",
]
LIFETIME_TYPES = ["&'a [u8]", "&'a mut [u8; 16]", "&'a str", "core::marker::PhantomData<&'a ()>"]
CONST_TYPES = ["[u8; N]", "[u32; N]", "[[u8; N]; 2]"]
# Types naming a type parameter; P stands for it. Bare and reference forms
# give an inferred bound; the others don't.
PARAM_TYPES = ["P", "Vec<P>", "Option<Box<P>>", "(P, u8)", "[P; 4]", "fn(P) -> P", "Option<P>"]
PARAM_LIFETIME_TYPES = ["&'a mut P", "&'a P"]

DOCS = [
    "Secret material that must not outlive its owner.",
    "Key schedule, expanded once per session.",
    "Buffered plaintext awaiting encryption.",
    "Scratch space reused between rounds.",
    "Credentials as read from the configuration file.",
]
FIELD_NAMES = ["key", "nonce", "buf", "len", "state", "tag", "iv", "salt", "counter", "seed", "pad", "data"]
VARIANT_NAMES = ["Empty", "Raw", "Derived", "Pending", "Sealed", "Open", "Cached", "Borrowed"]


class Generics:
    """Parameters of one item and the text they print as."""

    def __init__(self, rng, max_params, allow_type_params):
        self.lifetime = max_params > 0 and rng.random() < 0.25
        self.params = []
        if allow_type_params:
            for name in ("T", "U"):
                if len(self.params) + self.lifetime < max_params and rng.random() < (0.3 if name == "T" else 0.4):
                    self.params.append(name)
                if not self.params:
                    break
        self.const = rng.random() < 0.15
        self.inline_bound = bool(self.params) and rng.random() < 0.3
        self.default = bool(self.params) and rng.random() < 0.15
        self.where_clause = bool(self.params) and rng.random() < 0.25

    def decl(self):
        parts = []
        if self.lifetime:
            parts.append("'a")
        for i, p in enumerate(self.params):
            text = p
            if i == 0 and self.inline_bound:
                text += ": Clone"
            if i == len(self.params) - 1 and self.default and not self.const:
                text += " = u8"
            parts.append(text)
        if self.const:
            parts.append("const N: usize")
        return f"<{', '.join(parts)}>" if parts else ""

    def where(self):
        return f" where {self.params[0]}: Default" if self.where_clause else ""

    def required_types(self, rng):
        """One field type for each parameter that must be used."""
        needed = []
        if self.lifetime and self.params and rng.random() < 0.5:
            needed.append(rng.choice(PARAM_LIFETIME_TYPES).replace("P", self.params[0]))
            rest = self.params[1:]
        else:
            if self.lifetime:
                needed.append(rng.choice(LIFETIME_TYPES))
            rest = self.params
        for p in rest:
            needed.append(rng.choice(PARAM_TYPES).replace("P", p))
        return needed

    def any_type(self, rng):
        r = rng.random()
        if self.params and r < 0.25:
            return rng.choice(PARAM_TYPES).replace("P", rng.choice(self.params))
        if self.lifetime and r < 0.35:
            return rng.choice(LIFETIME_TYPES)
        if self.const and r < 0.45:
            return rng.choice(CONST_TYPES)
        return rng.choice(PLAIN_TYPES)


def field_types(rng, generics, count):
    required = generics.required_types(rng)[:count]
    types = required + [generics.any_type(rng) for _ in range(count - len(required))]
    rng.shuffle(types)
    return types


def doc_lines(rng, indent, chance):
    if rng.random() >= chance:
        return []
    lines = [rng.choice(DOCS)]
    if rng.random() < 0.3:
        lines += ["", "Wiped on drop; never copied out."]
    return [f"{indent}///{' ' + line if line else ''}" for line in lines]


def field_attrs(rng, plain, allow_skip):
    # Draw even when the attribute is not written, so that the plain file
    # holds the very same items.
    skip = rng.random() < 0.1
    return "#[nullwipe(skip)] " if skip and allow_skip and not plain else ""


def named_fields(rng, types, indent, plain, allow_skip, public):
    lines = []
    for i, ty in enumerate(types):
        lines += doc_lines(rng, indent, 0.2)
        vis = "pub " if public and rng.random() < 0.5 else ""
        name = f"{FIELD_NAMES[i % len(FIELD_NAMES)]}{i // len(FIELD_NAMES) or ''}"
        lines.append(f"{indent}{field_attrs(rng, plain, allow_skip)}{vis}{name}: {ty},")
    return lines


def tuple_fields(rng, types, plain, allow_skip, public):
    return ", ".join(
        f"{field_attrs(rng, plain, allow_skip)}{'pub ' if public and rng.random() < 0.5 else ''}{ty}" for ty in types
    )


def split_fields(rng, total, variants):
    """Distributes `total` fields over `variants` buckets, some left empty."""
    counts = [0] * variants
    for _ in range(total):
        counts[rng.randrange(variants)] += 1
    return counts


def gen_item(rng, index, nfields, plain):
    if nfields == 0:
        kind = "unit"
    else:
        kind = rng.choices(["named", "tuple", "enum"], weights=[50, 20, 30])[0]
    derive = rng.choices(["Nullwipe", "NullwipeOnDrop", "both"], weights=[55, 35, 10])[0]
    generics = Generics(rng, nfields, kind != "unit")
    if kind == "unit":
        generics = Generics(rng, 0, False)
        generics.const = False

    attrs = []
    helper = rng.random() < 0.15
    if not plain:
        names = ["Nullwipe", "NullwipeOnDrop"] if derive == "both" else [derive]
        attrs.append(f"#[derive({', '.join(names)})]")
        if derive == "Nullwipe" and helper and not generics.params:
            attrs.append("#[nullwipe(drop)]")
        elif derive == "Nullwipe" and helper:
            bounds = ", ".join(f"{p}: Nullwipe" for p in generics.params)
            attrs.append(f'#[nullwipe(bound = "{bounds}")]')
    if kind != "enum" and rng.random() < 0.1:
        attrs.append("#[repr(C)]")
    public = rng.random() < 0.5
    vis = "pub " if public else ""
    lines = doc_lines(rng, "", 0.6) + attrs

    if kind == "unit":
        lines.append(f"{vis}struct Unit{index};")
    elif kind == "named":
        types = field_types(rng, generics, nfields)
        lines.append(f"{vis}struct Named{index}{generics.decl()}{generics.where()} {{")
        lines += named_fields(rng, types, "    ", plain, True, public)
        lines.append("}")
    elif kind == "tuple":
        types = field_types(rng, generics, nfields)
        fields = tuple_fields(rng, types, plain, True, public)
        lines.append(f"{vis}struct Tuple{index}{generics.decl()}({fields}){generics.where()};")
    else:
        variants = rng.randint(1, 6)
        counts = split_fields(rng, nfields, variants)
        types = field_types(rng, generics, nfields)
        lines.append(f"{vis}enum Enum{index}{generics.decl()}{generics.where()} {{")
        for v, count in enumerate(counts):
            lines += doc_lines(rng, "    ", 0.2)
            skip_variant = rng.random() < 0.1
            prefix = "#[nullwipe(skip)] " if skip_variant and not plain else ""
            name = f"{VARIANT_NAMES[v % len(VARIANT_NAMES)]}{v // len(VARIANT_NAMES) or ''}"
            mine, types = types[:count], types[count:]
            if not mine:
                lines.append(f"    {prefix}{name},")
            elif rng.random() < 0.5:
                lines.append(f"    {prefix}{name}({tuple_fields(rng, mine, plain, not skip_variant, False)}),")
            else:
                lines.append(f"    {prefix}{name} {{")
                lines += named_fields(rng, mine, "        ", plain, not skip_variant, False)
                lines.append("    },")
        lines.append("}")
    return "\n".join(lines)


def generate(items, min_fields, max_fields, seed, plain, plugin):
    rng = random.Random(seed)
    out = [
        f"// Generated by benches/gen.py --items {items} --fields {min_fields}-{max_fields} --seed {seed}"
        + (" --plain" if plain else ""),
        "#![allow(dead_code, unused_imports, unused_variables, unreachable_patterns)]",
        "use nullwipe::Nullwipe;",
    ]
    if not plain:
        out.append(f"use {plugin}::{{Nullwipe, NullwipeOnDrop}};")
    out.append("")
    for i in range(items):
        # A few unit structs in the mixed workload; none when a field count is fixed.
        if min_fields != max_fields and rng.random() < 0.04:
            nfields = 0
        else:
            nfields = rng.randint(min_fields, max_fields)
        # Each item draws from its own stream, so an item's text does not
        # depend on whether the attributes of earlier items were written.
        item_rng = random.Random(f"{seed}/{i}")
        out.append(gen_item(item_rng, i, nfields, plain))
        out.append("")
    return "\n".join(out)


TOKEN = re.compile(r"'[a-z]\w*|\w+|\S")


def count_tokens(text):
    """Rough count of the tokens the derives receive (a group counts as 2)."""
    body = "\n".join(line for line in text.splitlines() if not line.lstrip().startswith(("//", "#![", "use ")))
    return len(TOKEN.findall(body))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--items", type=int, default=2000)
    ap.add_argument("--fields", default="1-20", help="field count per item, `k` or `lo-hi`")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--plain", action="store_true", help="leave out derive and helper attributes")
    ap.add_argument("--plugin", default="nullwipe_derive", help="crate the derives are imported from")
    ap.add_argument("-o", "--output", default="-")
    args = ap.parse_args()
    lo, _, hi = args.fields.partition("-")
    text = generate(args.items, int(lo), int(hi or lo), args.seed, args.plain, args.plugin)
    if args.output == "-":
        sys.stdout.write(text)
    else:
        with open(args.output, "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
