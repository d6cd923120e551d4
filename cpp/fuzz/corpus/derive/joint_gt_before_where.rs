#[nullwipe(bound = "T: ")]
struct B<T>;
