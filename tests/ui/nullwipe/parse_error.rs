// rustc hands the derive a field default value, which the derive's parser does not accept: the
// derive answers with a compile error at the offending token instead of panicking.
use nullwipe_derive::Nullwipe;

#[derive(Nullwipe)]
pub struct Defaulted {
    pub a: u8 = 5,
}
