struct L<'a, T: 'a + ?Sized, 'b>(&'a T, &'b T, &'static str) where 'a: 'b;
