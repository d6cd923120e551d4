// A parameter named only inside another path's generic arguments gets no inferred bound, so the
// generated call on `Vec<T>` needs a bound the user did not give.
use nullwipe::Nullwipe;
use nullwipe_derive::Nullwipe;

#[derive(Nullwipe)]
pub struct S<T> {
    pub v: Vec<T>,
}
