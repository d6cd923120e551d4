// The tokens of a `bound` text carry the string literal's span, so rustc reports an unknown trait there.
use nullwipe_derive::Nullwipe;

#[derive(Nullwipe)]
#[nullwipe(bound = "T: NoSuchTrait")]
pub struct S<T> {
    pub a: T,
}
