#[repr(u8)]
enum E {
    A = 1 + 2 * 3,
    B = (1 << 4) | 0x0f,
    C = { const X: u8 = 9; X },
    D = -1i8 as u8,
}
