//! Shows both derives at work: wiping by hand, wiping on drop, and skipped fields left alone.

use nullwipe::record::{take_log, Tracked};
use nullwipe::Nullwipe;
use nullwipe_derive::{Nullwipe, NullwipeOnDrop};

#[derive(Debug, Nullwipe)]
struct Credentials {
    user: String,
    password: String,
    pin: [u8; 4],
    #[nullwipe(skip)]
    attempts: u32,
}

#[derive(Debug, Nullwipe)]
enum Key {
    Symmetric([u8; 8]),
    Pair { public: Vec<u8>, secret: Vec<u8> },
}

#[derive(Debug, Nullwipe)]
#[nullwipe(drop)]
struct Token(Tracked);

#[derive(Debug, NullwipeOnDrop)]
struct Session {
    key: Tracked,
    #[nullwipe(skip)]
    id: Tracked,
    scratch: Tracked,
}

fn main() {
    let mut credentials = Credentials {
        user: "alice".into(),
        password: "hunter2".into(),
        pin: [1, 2, 3, 4],
        attempts: 3,
    };
    println!("before nullwipe(): {credentials:?}");
    credentials.nullwipe();
    println!("after nullwipe():  {credentials:?}");

    let mut key = Key::Pair {
        public: vec![1, 2],
        secret: vec![3, 4],
    };
    println!("before nullwipe(): {key:?}");
    key.nullwipe();
    println!("after nullwipe():  {key:?}");
    let mut key = Key::Symmetric([0xAA; 8]);
    key.nullwipe();
    println!("after nullwipe():  {key:?}");

    let token = Token(Tracked::new("token", 99));
    println!("dropping {token:?} (#[nullwipe(drop)])");
    drop(token);
    println!("  wiped on drop: {:?}", take_log());

    let session = Session {
        key: Tracked::new("key", 1),
        id: Tracked::new("id", 2),
        scratch: Tracked::new("scratch", 3),
    };
    println!("dropping {session:?} (NullwipeOnDrop, `id` skipped)");
    drop(session);
    println!("  wiped on drop: {:?}", take_log());
}
