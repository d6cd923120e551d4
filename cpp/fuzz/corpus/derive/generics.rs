struct G<'a, 'b: 'a, T: Clone + ?Sized = u8, const N: usize = 4>
where
    T: Default,
    for<'x> &'x T: IntoIterator,
{
    r: &'a mut T,
    a: [u8; N],
    b: &'b [T; { N + 1 }],
}
