// An inferred bound names the bare `Nullwipe`, which resolves at the derive site: without
// `use nullwipe::Nullwipe;` rustc cannot find it.
use nullwipe_derive::Nullwipe;

#[derive(Nullwipe)]
pub struct S<T> {
    pub a: T,
}
