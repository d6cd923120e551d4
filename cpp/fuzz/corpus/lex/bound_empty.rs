#[nullwipe(bound = "")]
struct B<T>(T);
