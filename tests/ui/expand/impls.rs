// The generated impls as rustc's pretty printer shows them. Only expanded, never type-checked:
// `Listed` shows its list replacing inference even where the list would not satisfy the calls.
use nullwipe::Nullwipe;
use nullwipe_derive::{Nullwipe, NullwipeOnDrop};

#[derive(NullwipeOnDrop)]
pub struct S {
    a: u8,
}

#[derive(NullwipeOnDrop)]
pub struct G<'a, T: Clone + Nullwipe = u8, const N: usize = 4>
where
    T: Default,
{
    r: &'a mut T,
    a: [u8; N],
}

#[derive(NullwipeOnDrop)]
pub enum E {
    A(u8, #[nullwipe(skip)] u8, u8),
    #[nullwipe(skip)]
    B { b: u8 },
    C,
}

#[derive(NullwipeOnDrop)]
pub enum Never {}

#[derive(Nullwipe)]
pub struct Unit;

#[derive(Nullwipe)]
#[nullwipe(drop)]
pub struct Dropped {
    a: u8,
}

#[derive(Nullwipe)]
pub struct Inferred<'a, T: Clone, U, const N: usize = 4>
where
    T: Default,
{
    r: &'a mut T,
    a: [u8; N],
    u: (U, T),
}

#[derive(Nullwipe)]
pub struct TrailingWhere<T>(T)
where
    T: Default,;

#[derive(Nullwipe)]
#[nullwipe(bound = "T: Clone, U: Default,")]
pub enum Listed<T, U> {
    A { t: T },
    #[nullwipe(skip)]
    B(U),
}

#[derive(Nullwipe)]
#[nullwipe(bound = "")]
pub struct NoBounds<T: Nullwipe>(T);

// Predicates follow the order in which the fields first name the parameters.
#[derive(Nullwipe)]
pub struct FirstSeen<A, B> {
    x: B,
    y: (A, B),
}
