struct L<#[nullwipe(skip)]Aa, T: 'a, T: 'a + ?Sed, 'b>( TPata<T>) where a: 'b;
