#[nullwipe(drop)]
enum E<T> {
    A,
    B(T, #[nullwipe(skip)] u32),
    #[nullwipe(skip)]
    C { x: T, y: Vec<T> },
    D = 4,
}
