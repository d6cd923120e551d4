#[nullwipe(bound = "T: MyTrait, U: ::core::fmt::Debug + 'static")]
struct B<T, U> {
    t: T,
    u: PhantomData<U>,
}
