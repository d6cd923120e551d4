struct S<> where {}
