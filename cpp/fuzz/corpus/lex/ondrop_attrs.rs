#[nullwipe(anything)]
#[nullwipe(,)]
enum E {
    #[nullwipe(skip)]
    A(#[nullwipe(skip)] u8),
    B { #[nullwipe(drop)] x: u8 },
}
