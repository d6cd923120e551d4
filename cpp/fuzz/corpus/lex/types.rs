struct T<'a, T: Iterator, F> {
    f: fn(T, &u8) -> Option<T>,
    g: for<'b> unsafe extern "C" fn(&'b u8, ...),
    h: Box<dyn Fn(T) -> T + Send + 'a>,
    i: <T as Iterator>::Item,
    j: (T, (u8,), ()),
    k: *const *mut [T],
    l: m!(anything ; here),
    m: impl Copy,
    n: !,
    o: T::Item,
    p: ::std::vec::Vec<T>,
    q: F,
}
