// The `Drop` impl of the drop flag carries the same extended where-clause as the `Nullwipe` impl, and
// rustc refuses a `Drop` impl that asks more than the item itself does.
use nullwipe::Nullwipe;
use nullwipe_derive::Nullwipe;

#[derive(Nullwipe)]
#[nullwipe(drop)]
pub struct Inferred<T> {
    pub a: T,
}

#[derive(Nullwipe)]
#[nullwipe(drop, bound = "T: Nullwipe + Default")]
pub struct Explicit<T: Nullwipe> {
    pub a: T,
}
