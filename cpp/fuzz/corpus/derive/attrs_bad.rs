struct S {
    #[nullwipe(skip, skip)]
    a: u8,
    #[nullwipe(unknown)]
    b: u8,
    #[nullwipe = "x"]
    c: u8,
    #[nullwipe]
    d: u8,
    #[nullwipe(r#skip)]
    e: u8,
}
