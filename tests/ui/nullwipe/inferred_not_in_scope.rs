// An inferred bound names the bare `Nullwipe`, which resolves where the derive is written. Without
// `use nullwipe::Nullwipe;` it finds the derive macro when that is imported, and nothing otherwise.
mod derive_imported {
    use nullwipe_derive::Nullwipe;

    #[derive(Nullwipe)]
    pub struct S<T> {
        pub a: T,
    }
}

mod nothing_imported {
    #[derive(nullwipe_derive::Nullwipe)]
    pub struct S<T> {
        pub a: T,
    }
}
