#[nullwipe(bound = r#"T: Tr<Out = "x">"#)]
struct B<T>(T);
