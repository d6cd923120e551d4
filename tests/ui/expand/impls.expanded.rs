#![feature(prelude_import)]
extern crate std;
#[prelude_import]
use std::prelude::rust_2021::*;
// The generated impls as rustc's pretty printer shows them. Only expanded, never type-checked:
// `Listed` shows its list replacing inference even where the list would not satisfy the calls.
use nullwipe::Nullwipe;
use nullwipe_derive::{Nullwipe, NullwipeOnDrop};

pub struct S {
    a: u8,
}
impl Drop for S {
    fn drop(&mut self) {
        use ::nullwipe::__internal::AssertNullwipe;
        use ::nullwipe::__internal::AssertNullwipeOnDrop;
        match self
            {
                #[allow(unused_variables, unused_assignments)]
                S { a } => {
                a.nullwipe_or_on_drop()
            }
            _ => {}
        }
    }
}
#[doc(hidden)]
impl ::nullwipe::NullwipeOnDrop for S { }

pub struct G<'a, T: Clone + Nullwipe = u8, const N : usize = 4> where
    T: Default {
    r: &'a mut T,
    a: [u8; N],
}
impl<'a, T: Clone + Nullwipe, const N : usize> Drop for G<'a, T, N> where
    T: Default {
    fn drop(&mut self) {
        use ::nullwipe::__internal::AssertNullwipe;
        use ::nullwipe::__internal::AssertNullwipeOnDrop;
        match self
            {
                #[allow(unused_variables, unused_assignments)]
                G { r, a } => {
                r.nullwipe_or_on_drop();
                a.nullwipe_or_on_drop()
            }
            _ => {}
        }
    }
}
#[doc(hidden)]
impl<'a, T: Clone + Nullwipe, const N : usize> ::nullwipe::NullwipeOnDrop for
    G<'a, T, N> where T: Default {
}

pub enum E {
    A(u8,
        #[nullwipe(skip)]
        u8, u8),

    #[nullwipe(skip)]
    B {
        b: u8,
    },
    C,
}
impl Drop for E {
    fn drop(&mut self) {
        use ::nullwipe::__internal::AssertNullwipe;
        use ::nullwipe::__internal::AssertNullwipeOnDrop;
        match self
            {
                #[allow(unused_variables, unused_assignments)]
                E::A(__nullwipe_field_0, __nullwipe_field_1,
                __nullwipe_field_2) => {
                __nullwipe_field_0.nullwipe_or_on_drop();
                __nullwipe_field_2.nullwipe_or_on_drop()
            }
                #[allow(unused_variables, unused_assignments)]
                E::C => {}
            _ => {}
        }
    }
}
#[doc(hidden)]
impl ::nullwipe::NullwipeOnDrop for E { }

pub enum Never {}
impl Drop for Never {
    fn drop(&mut self) {
        use ::nullwipe::__internal::AssertNullwipe;
        use ::nullwipe::__internal::AssertNullwipeOnDrop;
        match self { _ => {} }
    }
}
#[doc(hidden)]
impl ::nullwipe::NullwipeOnDrop for Never { }

pub struct Unit;
impl ::nullwipe::Nullwipe for Unit {
    fn nullwipe(&mut self) {
        match self
            {
                #[allow(unused_variables, unused_assignments)]
                Unit => {}
            _ => {}
        }
    }
}

#[nullwipe(drop)]
pub struct Dropped {
    a: u8,
}
impl ::nullwipe::Nullwipe for Dropped {
    fn nullwipe(&mut self) {
        match self
            {
                #[allow(unused_variables, unused_assignments)]
                Dropped { a } => {
                a.nullwipe()
            }
            _ => {}
        }
    }
}
#[doc(hidden)]
impl Drop for Dropped {
    fn drop(&mut self) { self.nullwipe() }
}

pub struct Inferred<'a, T: Clone, U, const N : usize = 4> where T: Default {
    r: &'a mut T,
    a: [u8; N],
    u: (U, T),
}
impl<'a, T: Clone, U, const N : usize> ::nullwipe::Nullwipe for
    Inferred<'a, T, U, N> where T: Default, T: Nullwipe, U: Nullwipe {
    fn nullwipe(&mut self) {
        match self
            {
                #[allow(unused_variables, unused_assignments)]
                Inferred { r, a, u } => {
                r.nullwipe();
                a.nullwipe();
                u.nullwipe()
            }
            _ => {}
        }
    }
}

pub struct TrailingWhere<T>(T) where T: Default;
impl<T> ::nullwipe::Nullwipe for TrailingWhere<T> where T: Default,
    T: Nullwipe {
    fn nullwipe(&mut self) {
        match self
            {
                #[allow(unused_variables, unused_assignments)]
                TrailingWhere(__nullwipe_field_0) => {
                __nullwipe_field_0.nullwipe()
            }
            _ => {}
        }
    }
}

#[nullwipe(bound = "T: Clone, U: Default,")]
pub enum Listed<T, U> {
    A {
        t: T,
    },

    #[nullwipe(skip)]
    B(U),
}
impl<T, U> ::nullwipe::Nullwipe for Listed<T, U> where T: Clone, U: Default {
    fn nullwipe(&mut self) {
        match self
            {
                #[allow(unused_variables, unused_assignments)]
                Listed::A { t } => {
                t.nullwipe()
            }
            _ => {}
        }
    }
}

#[nullwipe(bound = "")]
pub struct NoBounds<T: Nullwipe>(T);
impl<T: Nullwipe> ::nullwipe::Nullwipe for NoBounds<T> {
    fn nullwipe(&mut self) {
        match self
            {
                #[allow(unused_variables, unused_assignments)]
                NoBounds(__nullwipe_field_0) => {
                __nullwipe_field_0.nullwipe()
            }
            _ => {}
        }
    }
}

// Predicates follow the order in which the fields first name the parameters.
pub struct FirstSeen<A, B> {
    x: B,
    y: (A, B),
}
impl<A, B> ::nullwipe::Nullwipe for FirstSeen<A, B> where B: Nullwipe,
    A: Nullwipe {
    fn nullwipe(&mut self) {
        match self
            {
                #[allow(unused_variables, unused_assignments)]
                FirstSeen { x, y } => {
                x.nullwipe();
                y.nullwipe()
            }
            _ => {}
        }
    }
}
