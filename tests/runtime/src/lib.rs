//! Test copy of the `nullwipe` runtime: just enough of it for the generated code to compile against,
//! plus recording field types that let tests see exactly which fields were wiped.
//!
//! Wiping writes zeros with `core::ptr::write_volatile` and ends with a compiler fence, so the writes
//! are neither elided as dead stores nor moved past the point where the memory is released.

use core::mem::MaybeUninit;
use core::ptr;
use core::sync::atomic::{compiler_fence, Ordering};

/// A value that can overwrite its own contents with zeros in place.
pub trait Nullwipe {
    fn nullwipe(&mut self);
}

/// Marker for types that wipe themselves in their own `Drop` implementation.
pub trait NullwipeOnDrop {}

/// Used by the derived `Drop` of `NullwipeOnDrop`, which brings both traits into scope and calls
/// `f.nullwipe_or_on_drop()` on each field binding `f: &mut F` (an immutable binding).
///
/// Method lookup tries receiver type `&mut F` first, where only `AssertNullwipe` (implemented for
/// `F`, taking `&mut self`) can apply, and it does exactly when `F: Nullwipe`: the field is wiped.
/// Only if that fails does lookup go on through `*f` to `&F`, where only `AssertNullwipeOnDrop`
/// (taking `&self`) can apply, and it does when `F: NullwipeOnDrop`: the field is left to its own
/// `Drop`. A type that is both is wiped, without ambiguity; a type that is neither does not compile.
/// (Two `&mut self` methods could not be told apart by level: the next mutable level, `&mut &mut F`,
/// needs a mutable binding, which the derive does not write.)
#[doc(hidden)]
pub mod __internal {
    use super::{Nullwipe, NullwipeOnDrop};

    pub trait AssertNullwipe {
        fn nullwipe_or_on_drop(&mut self);
    }

    pub trait AssertNullwipeOnDrop {
        fn nullwipe_or_on_drop(&self);
    }

    impl<T: Nullwipe + ?Sized> AssertNullwipe for T {
        fn nullwipe_or_on_drop(&mut self) {
            self.nullwipe();
        }
    }

    impl<T: NullwipeOnDrop + ?Sized> AssertNullwipeOnDrop for T {
        fn nullwipe_or_on_drop(&self) {}
    }
}

fn wipe_with<T>(slot: &mut T, zero: T) {
    // SAFETY: `slot` is a valid, aligned, exclusive reference; the old value is `Copy` or has no drop
    // glue for every caller here, so overwriting it without dropping loses nothing.
    unsafe { ptr::write_volatile(slot, zero) };
}

macro_rules! impl_nullwipe_for_numbers {
    ($($t:ty),* $(,)?) => {$(
        impl Nullwipe for $t {
            fn nullwipe(&mut self) {
                wipe_with(self, 0);
                compiler_fence(Ordering::SeqCst);
            }
        }
    )*};
}

impl_nullwipe_for_numbers!(u8, u16, u32, u64, u128, usize, i8, i16, i32, i64, i128, isize);

impl Nullwipe for bool {
    fn nullwipe(&mut self) {
        wipe_with(self, false);
        compiler_fence(Ordering::SeqCst);
    }
}

impl<Z: Nullwipe> Nullwipe for [Z] {
    fn nullwipe(&mut self) {
        for element in self.iter_mut() {
            element.nullwipe();
        }
    }
}

impl<Z: Nullwipe, const N: usize> Nullwipe for [Z; N] {
    fn nullwipe(&mut self) {
        self.as_mut_slice().nullwipe();
    }
}

macro_rules! impl_nullwipe_for_tuples {
    ($(($($name:ident . $index:tt),+))*) => {$(
        impl<$($name: Nullwipe),+> Nullwipe for ($($name,)+) {
            fn nullwipe(&mut self) {
                $(self.$index.nullwipe();)+
            }
        }
    )*};
}

impl_nullwipe_for_tuples!((A.0)(A.0, B.1)(A.0, B.1, C.2)(A.0, B.1, C.2, D.3));

/// Wipes every element, drops them (`clear`), then zeroes the whole now-spare buffer, so bytes left
/// behind by earlier reallocation-free shrinking (`truncate`, `pop`) are wiped too. Capacity is kept.
impl<Z: Nullwipe> Nullwipe for Vec<Z> {
    fn nullwipe(&mut self) {
        self.as_mut_slice().nullwipe();
        self.clear();
        for slot in self.spare_capacity_mut() {
            // SAFETY: a valid exclusive reference; `MaybeUninit` has no drop glue.
            unsafe { ptr::write_volatile(slot, MaybeUninit::zeroed()) };
        }
        compiler_fence(Ordering::SeqCst);
    }
}

/// Wipes the bytes through the underlying vector; the string ends empty with its capacity kept.
impl Nullwipe for String {
    fn nullwipe(&mut self) {
        // SAFETY: zero bytes are valid UTF-8 and the vector ends empty, so the string stays valid.
        unsafe { self.as_mut_vec() }.nullwipe();
    }
}

/// Wipes the inner value in place, then drops it and leaves `None`. The value is wiped before it is
/// moved anywhere, so no unwiped copy is left behind.
impl<Z: Nullwipe> Nullwipe for Option<Z> {
    fn nullwipe(&mut self) {
        if let Some(inner) = self.as_mut() {
            inner.nullwipe();
        }
        drop(self.take());
        compiler_fence(Ordering::SeqCst);
    }
}

/// Wipes the boxed value in place; the allocation stays.
impl<Z: Nullwipe + ?Sized> Nullwipe for Box<Z> {
    fn nullwipe(&mut self) {
        (**self).nullwipe();
    }
}

/// Recording field types. Each event goes to a per-thread log that a test drains with [`take_log`].
pub mod record {
    use std::cell::RefCell;

    use super::{Nullwipe, NullwipeOnDrop};

    thread_local! {
        static LOG: RefCell<Vec<String>> = const { RefCell::new(Vec::new()) };
    }

    fn log(event: String) {
        LOG.with(|log| log.borrow_mut().push(event));
    }

    /// Returns the events recorded on this thread so far and empties the log.
    pub fn take_log() -> Vec<String> {
        LOG.with(|log| std::mem::take(&mut *log.borrow_mut()))
    }

    /// A `Nullwipe` field that logs `wipe <name>` and zeroes its value each time it is wiped.
    #[derive(Debug, Clone, PartialEq, Eq)]
    pub struct Tracked {
        pub name: &'static str,
        pub value: u64,
    }

    impl Tracked {
        pub fn new(name: &'static str, value: u64) -> Self {
            Tracked { name, value }
        }
    }

    impl Nullwipe for Tracked {
        fn nullwipe(&mut self) {
            log(format!("wipe {}", self.name));
            self.value.nullwipe();
        }
    }

    /// A `NullwipeOnDrop` field: it cannot be wiped from outside and logs `own drop <name>` in its own
    /// `Drop`, which is where such a type does its wiping.
    #[derive(Debug)]
    pub struct SelfWiping {
        pub name: &'static str,
    }

    impl NullwipeOnDrop for SelfWiping {}

    impl Drop for SelfWiping {
        fn drop(&mut self) {
            log(format!("own drop {}", self.name));
        }
    }
}
