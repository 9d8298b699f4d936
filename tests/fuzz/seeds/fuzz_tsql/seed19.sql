select host_Name() , host_id()
