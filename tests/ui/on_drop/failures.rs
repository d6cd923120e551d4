// Each derive below fails on its own; rustc reports every one with the derive's panic message.
use nullwipe_derive::NullwipeOnDrop;

#[derive(NullwipeOnDrop)]
union Union {
    a: u8,
    b: u16,
}

#[derive(NullwipeOnDrop)]
struct SkipTwiceInOneList {
    #[nullwipe(skip, skip)]
    a: u8,
}

#[derive(NullwipeOnDrop)]
struct SkipTwiceInTwoAttributes(#[nullwipe(skip)] #[nullwipe(skip)] u8);

#[derive(NullwipeOnDrop)]
enum VariantSkipTwice {
    #[nullwipe(skip, skip)]
    A,
}

#[derive(NullwipeOnDrop)]
enum SkippedVariantWithSkippedField {
    #[nullwipe(skip)]
    A(#[nullwipe(skip)] u8),
}

#[derive(NullwipeOnDrop)]
struct LoneComma {
    #[nullwipe(,)]
    a: u8,
}

// The scan of a field's attributes goes on after the first `skip`.
#[derive(NullwipeOnDrop)]
struct MalformedAfterSkip {
    #[nullwipe(skip)]
    #[nullwipe(skip skip)]
    a: u8,
}

// All variants are selected before any arm is built, so `B`'s repeated skip is reported, not `A`'s
// malformed field list.
#[derive(NullwipeOnDrop)]
enum VariantsBeforeFields {
    A(#[nullwipe(x =)] u8),
    #[nullwipe(skip, skip)]
    B,
}

// A skipped variant's fields are read only up to the first skipped one.
#[derive(NullwipeOnDrop)]
enum StopsAtFirstSkippedField {
    #[nullwipe(skip)]
    A(#[nullwipe(skip)] u8, #[nullwipe(,)] u8),
}
