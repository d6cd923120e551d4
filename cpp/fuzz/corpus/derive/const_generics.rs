struct C<const N: usize = { 1 + 2 }, const M: i32 = -1, const B: bool = true>([u8; N], [i32; M as usize]);
