struct r#Type {
    r#type: r#u8,
    r#match: Vec<r#T>,
}
