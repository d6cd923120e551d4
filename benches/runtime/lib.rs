//! Stand-in for the runtime crate `nullwipe`: just enough for the generated
//! workload and every plug-in's output to type-check. Nothing here wipes.
//! Impls carry no bounds so that any field type of the workload resolves,
//! whatever bounds a plug-in writes.

pub trait Nullwipe {
    fn nullwipe(&mut self) {}
}

pub trait NullwipeOnDrop {}

#[doc(hidden)]
pub mod __internal {
    pub trait AssertNullwipe {
        fn nullwipe_or_on_drop(&mut self);
    }

    pub trait AssertNullwipeOnDrop {
        fn nullwipe_or_on_drop(&mut self) {}
    }

    impl<T: ?Sized> AssertNullwipeOnDrop for T {}
}

macro_rules! leaf {
    ($($t:ty),*) => { $(impl Nullwipe for $t {})* };
}

leaf!(u8, u16, u32, u64, u128, usize, i8, i16, i32, i64, i128, isize, bool, char, f32, f64, (), str, String);

impl<Z, const N: usize> Nullwipe for [Z; N] {}
impl<Z> Nullwipe for [Z] {}
impl<Z> Nullwipe for Vec<Z> {}
impl<Z: ?Sized> Nullwipe for Box<Z> {}
impl<Z> Nullwipe for Option<Z> {}
impl<Z: ?Sized> Nullwipe for &Z {}
impl<Z: ?Sized> Nullwipe for &mut Z {}
impl<Z: ?Sized> Nullwipe for core::marker::PhantomData<Z> {}
impl<A, B> Nullwipe for (A, B) {}
impl<A, B, C> Nullwipe for (A, B, C) {}
impl<R> Nullwipe for fn() -> R {}
impl<A, R> Nullwipe for fn(A) -> R {}
impl<A, B, R> Nullwipe for fn(A, B) -> R {}
