// One failing derive per check; rustc reports each with the derive's panic message.
use nullwipe::Nullwipe;
use nullwipe_derive::Nullwipe;

#[derive(Nullwipe)]
#[nullwipe(drop, drop)]
struct DropTwice;

#[derive(Nullwipe)]
#[nullwipe(drop)]
struct DropOnItemAndField {
    #[nullwipe(drop)]
    a: u8,
}

#[derive(Nullwipe)]
struct DropOnStructField {
    #[nullwipe(drop)]
    a: u8,
}

#[derive(Nullwipe)]
enum DropOnEnumField {
    A(#[nullwipe(drop)] u8),
}

#[derive(Nullwipe)]
enum DropOnVariant {
    #[nullwipe(drop)]
    A,
}

#[derive(Nullwipe)]
#[nullwipe(bound = "")]
#[nullwipe(bound = "T: Nullwipe")]
struct BoundTwice<T>(T);

#[derive(Nullwipe)]
struct BoundOnStructField<T> {
    #[nullwipe(bound = "T: Nullwipe")]
    a: T,
}

#[derive(Nullwipe)]
enum BoundOnEnumField<T> {
    A(#[nullwipe(bound = 5)] T),
}

#[derive(Nullwipe)]
enum BoundOnVariant {
    #[nullwipe(bound = "u8: Nullwipe")]
    A,
}

#[derive(Nullwipe)]
#[nullwipe(bound)]
struct BoundWithoutValue;

#[derive(Nullwipe)]
#[nullwipe(bound(T: Nullwipe))]
struct BoundAsList<T>(T);

#[derive(Nullwipe)]
#[nullwipe(bound = b"T: Nullwipe")]
struct BoundByteString<T>(T);

#[derive(Nullwipe)]
#[nullwipe(bound = "T")]
struct BoundNotAPredicate<T>(T);

#[derive(Nullwipe)]
#[nullwipe(bound = "T: Nullwipe; U: Nullwipe")]
struct BoundBadSeparator<T, U>(T, U);

#[derive(Nullwipe)]
#[nullwipe(bound = "T: Nullwipe"x)]
struct BoundSuffix<T>(T);

#[derive(Nullwipe)]
#[nullwipe(skip)]
struct SkipOnItem;

#[derive(Nullwipe)]
enum UnknownKeyword {
    A(#[nullwipe(Drop)] u8),
}

#[derive(Nullwipe)]
#[nullwipe(drop, a::drop)]
struct UnknownPath;

#[derive(Nullwipe)]
struct MalformedList {
    #[clippy::anything(1 +)]
    #[nullwipe(skip skip)]
    a: u8,
}

#[derive(Nullwipe)]
#[nullwipe(skip)]
union Union {
    a: u8,
}

#[derive(Nullwipe)]
union UnionWithBadFields {
    #[nullwipe(,)]
    a: u8,
}

#[derive(Nullwipe)]
struct FieldSkipTwice(#[nullwipe(skip)] #[nullwipe(skip)] u8);

#[derive(Nullwipe)]
enum VariantSkipTwice {
    #[nullwipe(skip, skip)]
    A,
}

#[derive(Nullwipe)]
enum SkippedVariantWithSkippedField {
    #[nullwipe(skip)]
    A(#[nullwipe(skip)] u8),
}

// The walk of attributes finds `B`'s unknown keyword before the generator would find `A`'s skips.
#[derive(Nullwipe)]
enum WalkBeforeGenerator {
    #[nullwipe(skip)]
    A(#[nullwipe(skip)] u8),
    B(#[nullwipe(oops)] u8),
}
