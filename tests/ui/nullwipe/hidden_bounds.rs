// Bounds that the wiping code alone would not need: neither `E<NoWipe>` nor `Q<NoWipe>` is
// `Nullwipe`.

// The fields of a skipped variant still feed bound inference.
use nullwipe::Nullwipe;
use nullwipe_derive::Nullwipe;

pub struct NoWipe;

#[derive(Nullwipe)]
pub enum E<T> {
    #[nullwipe(skip)]
    A(T),
}

pub fn wipe(e: &mut E<NoWipe>) {
    e.nullwipe();
}

pub trait HasAssoc {
    type Assoc: Nullwipe;
}
impl HasAssoc for NoWipe {
    type Assoc = u8;
}

// The qualified self of `<T as HasAssoc>::Assoc` is walked as a type, so `T` is bound too.
#[derive(Nullwipe)]
pub struct Q<T: HasAssoc> {
    pub x: <T as HasAssoc>::Assoc,
}

pub fn wipe_q(q: &mut Q<NoWipe>) {
    q.nullwipe();
}
