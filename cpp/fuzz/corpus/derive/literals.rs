struct Lit {
    a: [u8; 0x1F_u32 as usize],
    b: [u8; b'x' as usize],
    c: [u8; "str".len()],
    d: [f32; 1e3 as usize],
    e: [char; 'c' as usize],
}
