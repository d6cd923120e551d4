// The fields of a skipped variant still feed bound inference, so `E<NoWipe>` is not `Nullwipe`.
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
